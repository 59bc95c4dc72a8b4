<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!--
  English texts of the user interface. The program's own texts are Chinese,
  in tr() / QCoreApplication::translate() and in the forms; every one of them
  needs a finished English entry here (the test tst_translations fails on a
  text without one and prints the entry to paste).

  To add a text: find its context (the class whose tr() it is, or the first
  argument of translate(), or the form's class), then add inside that
  <context> (or a new one, contexts in alphabetical order):

      <message>
          <source>中文原文</source>
          <translation>English text</translation>
      </message>

  lupdate can list the texts (run it on a copy: it rewrites the file without
  this note): lupdate -locations none -no-obsolete core platform widgets shell
  eq channels setup tools sheet forms -ts /tmp/all.ts
  The build compiles this file with lrelease into :/Language/QT_English.qm.
-->
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AboutDlg</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>软件版本：</source>
        <translation>SoftWare Version:</translation>
    </message>
    <message>
        <source>设备版本：</source>
        <translation>Device Version:</translation>
    </message>
</context>
<context>
    <name>AudioMix</name>
    <message>
        <source>辅助音源选择</source>
        <translation>Mix  source selection</translation>
    </message>
    <message>
        <source>主音源衰减量</source>
        <translation>Main source attenuation</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>光纤</source>
        <translation>Optical</translation>
    </message>
    <message>
        <source>同轴</source>
        <translation>Coaxial</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.level</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>AUX</translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>AudioSetDlg</name>
    <message>
        <source>输入音源种类选择</source>
        <translation>Input source type selection</translation>
    </message>
    <message>
        <source>主音源选择</source>
        <translation>Main source selection</translation>
    </message>
    <message>
        <source>SPDIF信号</source>
        <translation>SPDIF signal</translation>
    </message>
    <message>
        <source>模拟信号</source>
        <translation>Analog signal</translation>
    </message>
    <message>
        <source>下次不再显示</source>
        <translation>Do not show again</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>光纤</source>
        <translation>Optical</translation>
    </message>
    <message>
        <source>同轴</source>
        <translation>Coaxial</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.level</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>AUX</translation>
    </message>
    <message>
        <source>数据已加密！请解密后配置高电平通道。</source>
        <translation>Data is locked!Please unlock and then configure.</translation>
    </message>
    <message>
        <source>数据已加密！请解密后配置低电平通道。</source>
        <translation>Data is locked!Please unlock and then configure.</translation>
    </message>
    <message>
        <source>输入未配置高电平通道，是否前往配置？</source>
        <translation>Input is not configured high level channel, go to configuration?</translation>
    </message>
    <message>
        <source>输入未配置低电平通道，是否前往配置？</source>
        <translation>Input is not configured AUX channel, go to configuration?</translation>
    </message>
</context>
<context>
    <name>CH_Map_Button</name>
    <message>
        <source>空</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>前左高频</source>
        <translation>FL-Tweeter</translation>
    </message>
    <message>
        <source>前左中频</source>
        <translation>FL-Midrange</translation>
    </message>
    <message>
        <source>前左低频</source>
        <translation>FL-Woofer</translation>
    </message>
    <message>
        <source>前左中高</source>
        <translation>FL-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前左中低</source>
        <translation>FL-M &amp;&amp; WF</translation>
    </message>
    <message>
        <source>前左全频</source>
        <translation>FL-Full</translation>
    </message>
    <message>
        <source>前右高频</source>
        <translation>FR-Tweeter</translation>
    </message>
    <message>
        <source>前右中频</source>
        <translation>FR-Midrange</translation>
    </message>
    <message>
        <source>前右低频</source>
        <translation>FR-Woofer</translation>
    </message>
    <message>
        <source>前右中高</source>
        <translation>FR-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前右中低</source>
        <translation>FR-M &amp;&amp; WF</translation>
    </message>
    <message>
        <source>前右全频</source>
        <translation>FR-Full</translation>
    </message>
    <message>
        <source>后左高频</source>
        <translation>RL-Tweeter</translation>
    </message>
    <message>
        <source>后左低频</source>
        <translation>RL-Woofer</translation>
    </message>
    <message>
        <source>后左全频</source>
        <translation>RL-Full</translation>
    </message>
    <message>
        <source>后右高频</source>
        <translation>RR-Tweeter</translation>
    </message>
    <message>
        <source>后右低频</source>
        <translation>RR-Woofer</translation>
    </message>
    <message>
        <source>后右全频</source>
        <translation>RR-Full</translation>
    </message>
    <message>
        <source>前中置高频</source>
        <translation>FC-Tweeter</translation>
    </message>
    <message>
        <source>前中置</source>
        <translation>Front Center</translation>
    </message>
    <message>
        <source>后中置高频</source>
        <translation>RC-Tweeter</translation>
    </message>
    <message>
        <source>左超低</source>
        <translation>L-Subwoofer</translation>
    </message>
    <message>
        <source>右超低</source>
        <translation>R-Subwoofer</translation>
    </message>
    <message>
        <source>超低</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>后左中频</source>
        <translation>RL-Midrange</translation>
    </message>
    <message>
        <source>后右中频</source>
        <translation>RR-Midrange</translation>
    </message>
    <message>
        <source>左环绕</source>
        <translation>L-SUR</translation>
    </message>
    <message>
        <source>右环绕</source>
        <translation>R-SUR</translation>
    </message>
    <message>
        <source>后中置</source>
        <translation>Rear Center</translation>
    </message>
    <message>
        <source>后左中低</source>
        <translation>RL-M &amp;&amp; WF</translation>
    </message>
    <message>
        <source>后右中低</source>
        <translation>RR-M &amp;&amp; WF</translation>
    </message>
</context>
<context>
    <name>ChannelCustomDlg</name>
    <message>
        <source>自定义</source>
        <translation>Customized</translation>
    </message>
    <message>
        <source>请选择需要定义通道的数量，不需要请选择跳过。</source>
        <translation>Need to define the channel number, please select;
No need to ignore</translation>
    </message>
    <message>
        <source>设置高电平输入通道个数</source>
        <translation>Set high level input channel number</translation>
    </message>
    <message>
        <source>设置低电平输入通道个数</source>
        <translation>Set low level input channel number</translation>
    </message>
    <message>
        <source>设置输出通道个数</source>
        <translation>Set output channel number</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>进入调音</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>DataCommunication</name>
    <message>
        <source>连接Usb</source>
        <translation>Connect Usb</translation>
    </message>
    <message>
        <source>擦除中...</source>
        <translation>Erase...</translation>
    </message>
</context>
<context>
    <name>EQFilter</name>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>FramelessFrame</name>
    <message>
        <source>最大化</source>
        <translation>maximize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>reduction</translation>
    </message>
</context>
<context>
    <name>HiAUX_SelectDlg</name>
    <message>
        <source>输入方式设置</source>
        <translation>Input mode setting</translation>
    </message>
    <message>
        <source>高电平输入</source>
        <translation>Hi.level Input</translation>
    </message>
    <message>
        <source>低电平输入</source>
        <translation>AUX Input</translation>
    </message>
    <message>
        <source>一键清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>进入调音</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Customized</translation>
    </message>
    <message>
        <source>前声场立体声(2CH)</source>
        <translation>Front sound field stereo(2CH)</translation>
    </message>
    <message>
        <source>四声道全频(4CH)</source>
        <translation>Four-CH (4CH)</translation>
    </message>
    <message>
        <source>四声道全频+超低(5CH)</source>
        <translation>Four-CH + SubW (5CH)</translation>
    </message>
    <message>
        <source>四声道全频+左右超低(6CH)</source>
        <translation>Four-CH + L&amp;R-SubW(6CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频(6CH)</source>
        <translation>Front 2way + Rear (6CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频
+超低(7CH)</source>
        <translation>Front 2way + Rear + SubW(7CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频
+左右超低(8CH)</source>
        <translation>Front 2way + Rear + 
L&amp;R-SubW(8CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频+前中置
+左右超低(9CH)</source>
        <translation>Front 2way + Rear + FC
 + L&amp;R-SubW(9CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频+前中置
+超低(8CH)</source>
        <translation>Front 2way + Rear + FC
 + SubW(8CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频
+前中置+超低(12CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ SubW(12CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频
+前中置+左右超低(13CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ L&amp;R-SubW(13CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+前中置
+超低(10CH)</source>
        <translation>Front 3way + Rear + FC
+ SubW(10CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+前中置
+左右超低(11CH)</source>
        <translation>Front 3way + Rear + FC
+ L&amp;R-SubW(11CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+超低(9CH)</source>
        <translation>Front 3way + Rear + SubW(9CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频
+左右超低(10CH)</source>
        <translation>Front 3way + Rear + 
L&amp;R-SubW(10CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动三分频+前
中置高+前中置+左右超低(16CH)</source>
        <translation>Front 3way + Rear 3way +
FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
    <message>
        <source>四声道全频+前中置(5CH)</source>
        <translation>Four-CH + FC(5CH)</translation>
    </message>
    <message>
        <source>四声道全频+前中置
+左右超低(7CH)</source>
        <translation>Four-CH + FC + 
L&amp;R-SubW(7CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后主动二分频+
前中置+后中置+左右超低(12CH)</source>
        <translation>Front 2way + Rear 2way + 
FC + RC + L&amp;R-SubW(12CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频+
前中置+后中置+左右超低(14CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ RC + L&amp;R-SubW(14CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动三分频+
前中置+后中置+左右超低(16CH)</source>
        <translation>Front 3way + Rear 3way +
FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频+左右
环绕+前中置+后中置+左右超低(16CH)</source>
        <translation>Front 3way+Rear 2way+L&amp;R-Sur
+ FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
    <message>
        <source>立体声(2CH)</source>
        <translation>Stereo (2CH)</translation>
    </message>
    <message>
        <source>四声道(4CH)</source>
        <translation>4-Channel (4CH)</translation>
    </message>
    <message>
        <source>六声道(5.1CH)</source>
        <translation>6-Channel (5.1CH)</translation>
    </message>
    <message>
        <source>八声道(7.1CH)</source>
        <translation>8-Channel (7.1CH)</translation>
    </message>
</context>
<context>
    <name>LoadDisplayDlg</name>
    <message>
        <source>数据加载中</source>
        <translation>Data processing</translation>
    </message>
</context>
<context>
    <name>NumSpin</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Pos数据错误！</source>
        <translation>Pos data error!</translation>
    </message>
</context>
<context>
    <name>QCustomProgressbar</name>
    <message>
        <source>数据处理中</source>
        <translation>Data processing</translation>
    </message>
</context>
<context>
    <name>QMsgBox</name>
    <message>
        <source>提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>固件更新成功</source>
        <translation>Firmware update completed</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected! </translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>SetOutputModeDlg</name>
    <message>
        <source>输出方式设置</source>
        <translation>Output mode setting</translation>
    </message>
    <message>
        <source>一键清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>进入调音</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Customized</translation>
    </message>
    <message>
        <source>前声场立体声(2CH)</source>
        <translation>Front sound field stereo(2CH)</translation>
    </message>
    <message>
        <source>四声道全频(4CH)</source>
        <translation>Four-CH (4CH)</translation>
    </message>
    <message>
        <source>四声道全频+超低(5CH)</source>
        <translation>Four-CH + SubW (5CH)</translation>
    </message>
    <message>
        <source>四声道全频+左右超低(6CH)</source>
        <translation>Four-CH + L&amp;R-SubW(6CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频(6CH)</source>
        <translation>Front 2way + Rear (6CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频
+超低(7CH)</source>
        <translation>Front 2way + Rear + SubW(7CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频
+左右超低(8CH)</source>
        <translation>Front 2way + Rear + 
L&amp;R-SubW(8CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频+前中置
+左右超低(9CH)</source>
        <translation>Front 2way + Rear + FC
 + L&amp;R-SubW(9CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后全频+前中置
+超低(8CH)</source>
        <translation>Front 2way + Rear + FC
 + SubW(8CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频
+前中置+超低(12CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ SubW(12CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频
+前中置+左右超低(13CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ L&amp;R-SubW(13CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+前中置
+超低(10CH)</source>
        <translation>Front 3way + Rear + FC
+ SubW(10CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+前中置
+左右超低(11CH)</source>
        <translation>Front 3way + Rear + FC
+ L&amp;R-SubW(11CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频+超低(9CH)</source>
        <translation>Front 3way + Rear + SubW(9CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后全频
+左右超低(10CH)</source>
        <translation>Front 3way + Rear + 
L&amp;R-SubW(10CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动三分频+前
中置高+前中置+左右超低(16CH)</source>
        <translation>Front 3way + Rear 3way +
FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
    <message>
        <source>四声道全频+前中置(5CH)</source>
        <translation>Four-CH + FC(5CH)</translation>
    </message>
    <message>
        <source>四声道全频+前中置
+左右超低(7CH)</source>
        <translation>Four-CH + FC + 
L&amp;R-SubW(7CH)</translation>
    </message>
    <message>
        <source>前主动二分频+后主动二分频+
前中置+后中置+左右超低(12CH)</source>
        <translation>Front 2way + Rear 2way + 
FC + RC + L&amp;R-SubW(12CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频+
前中置+后中置+左右超低(14CH)</source>
        <translation>Front 3way + Rear 2way + FC
+ RC + L&amp;R-SubW(14CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动三分频+
前中置+后中置+左右超低(16CH)</source>
        <translation>Front 3way + Rear 3way +
FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
    <message>
        <source>前主动三分频+后主动二分频+左右
环绕+前中置+后中置+左右超低(16CH)</source>
        <translation>Front 3way+Rear 2way+L&amp;R-Sur
+ FC + RC + L&amp;R-SubW(16CH)</translation>
    </message>
</context>
<context>
    <name>SetupSequence</name>
    <message>
        <source>数据已加密!</source>
        <translation>Data is locked!</translation>
    </message>
</context>
</TS>
