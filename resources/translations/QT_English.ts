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
    <name>Advanced_Dlg</name>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>流水灯开关</source>
        <translation>Water light switch</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>AMP_Button</name>
    <message>
        <source>功放</source>
        <translation>Amplifier</translation>
    </message>
</context>
<context>
    <name>AskLoop</name>
    <message>
        <source>设备或场景已改变，操作已取消！</source>
        <translation>The device or the tuning changed; the action was canceled.</translation>
    </message>
    <message>
        <source>文件已存在，是否替换？</source>
        <translation>The file already exists. Replace it?</translation>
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
    <name>CarForm</name>
    <message>
        <source>喇叭分布图</source>
        <translation>Speaker map</translation>
    </message>
</context>
<context>
    <name>CH_LinkDlg</name>
    <message>
        <source>前左</source>
        <translation>FL</translation>
    </message>
    <message>
        <source>前右</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>后左</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>后右</source>
        <translation>RR</translation>
    </message>
    <message>
        <source>前</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>左超低</source>
        <translation>L-Sub </translation>
    </message>
    <message>
        <source>右超低</source>
        <translation>R-Sub</translation>
    </message>
    <message>
        <source>左环绕</source>
        <translation>LS</translation>
    </message>
    <message>
        <source>右环绕</source>
        <translation>RS</translation>
    </message>
    <message>
        <source>后</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>空</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>高频</source>
        <translation>Tweeter</translation>
    </message>
    <message>
        <source>中频</source>
        <translation>Midrange</translation>
    </message>
    <message>
        <source>低频</source>
        <translation>Woofer</translation>
    </message>
    <message>
        <source>中高频</source>
        <translation>M&amp;T</translation>
    </message>
    <message>
        <source>中低频</source>
        <translation>M&amp;WF</translation>
    </message>
    <message>
        <source>全频</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>中置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>超低</source>
        <translation>Sub</translation>
    </message>
    <message>
        <source>环绕</source>
        <translation>SUR</translation>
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
    <message>
        <source>高频</source>
        <translation>Tweeter</translation>
    </message>
    <message>
        <source>中频</source>
        <translation>Midrange</translation>
    </message>
    <message>
        <source>低频</source>
        <translation>Woofer</translation>
    </message>
    <message>
        <source>中低频</source>
        <translation>Midrange Woofer</translation>
    </message>
    <message>
        <source>全频</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>前置</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>后置</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>中置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>环绕</source>
        <translation>Surround</translation>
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
    <name>ConfigPrint_Dlg</name>
    <message>
        <source>输出配置拓扑图</source>
        <translation>Output configuration topology</translation>
    </message>
    <message>
        <source>打印配置单</source>
        <translation>Print configuration sheet</translation>
    </message>
    <message>
        <source>清空存储</source>
        <translation>Clear store</translation>
    </message>
    <message>
        <source>存储配置表</source>
        <translation>Save config</translation>
    </message>
    <message>
        <source>保存(Ctrl+S)</source>
        <translation>Save(Ctrl+S)</translation>
    </message>
    <message>
        <source>已保存！</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>CustomButton</name>
    <message>
        <source>联调 </source>
        <translation>Link </translation>
    </message>
    <message>
        <source>取消联调</source>
        <translation>Unlink</translation>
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
    <name>DelayArrowWidget</name>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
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
    <name>DelayDlg</name>
    <message>
        <source>延时设置</source>
        <translation>TCR setting</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
</context>
<context>
    <name>EncryPwd_Dlg</name>
    <message>
        <source>加密</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>清除数据</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>输入密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>密码不能为空！</source>
        <translation>Password can not be blank!</translation>
    </message>
    <message>
        <source>请输入6位字符~</source>
        <translation>Please enter 6 characters~</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>Wrong password!</translation>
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
    <name>Input_HLPFDlg</name>
    <message>
        <source>输入分频器:</source>
        <translation>Input X-Over:</translation>
    </message>
    <message>
        <source>输入分频器</source>
        <translation>Input X-Over</translation>
    </message>
    <message>
        <source>空</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>HPF</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>LPF</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>宁克-锐</source>
        <translation>Link-Ril</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butter-W</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
</context>
<context>
    <name>InputDlg</name>
    <message>
        <source>正+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>反-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>InputEQDlg</name>
    <message>
        <source>输入EQ:</source>
        <translation>Input EQ:</translation>
    </message>
    <message>
        <source>输入EQ</source>
        <translation>Input EQ</translation>
    </message>
    <message>
        <source>标号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>图示均衡</source>
        <translation>G.EQ Mode</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>P.EQ Mode</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>Disable EQ</translation>
    </message>
    <message>
        <source>恢复均衡</source>
        <translation>Enable EQ</translation>
    </message>
    <message>
        <source>重置均衡</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>是否直通所有均衡?</source>
        <translation>Disable EQ?</translation>
    </message>
    <message>
        <source>是否恢复所有均衡?</source>
        <translation>Enable EQ?</translation>
    </message>
    <message>
        <source>确认重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you want to continue?</translation>
    </message>
    <message>
        <source>确认PEQ转GEQ模式？</source>
        <translation>Switch from P.EQ to G.EQ?
( All settings will be lost )</translation>
    </message>
    <message>
        <source>确认GEQ转PEQ模式？</source>
        <translation>Switch from G.EQ to P.EQ?
( All settings will be lost )</translation>
    </message>
</context>
<context>
    <name>InputTitleDlg</name>
    <message>
        <source>输入类型</source>
        <translation>Input mode</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>联调</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>音量(dB)</source>
        <translation>Vol (dB)</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>数据已加密!</source>
        <translation>The data is locked!</translation>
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
    <name>MainGain_Dlg</name>
    <message>
        <source>主音源</source>
        <translation>Main source</translation>
    </message>
    <message>
        <source>辅助音源</source>
        <translation>Mix source</translation>
    </message>
    <message>
        <source>总音量</source>
        <translation>Master Volume</translation>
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
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>MCUPreset_Load_Save_Dlg</name>
    <message>
        <source>注：鼠标右键可删除内置音效。</source>
        <translation>Note: The right mouse button can delete the preset.</translation>
    </message>
    <message>
        <source>预置</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>调用音效</source>
        <translation>Call preset</translation>
    </message>
    <message>
        <source>保存音效</source>
        <translation>Store preset</translation>
    </message>
    <message>
        <source>未连接设备！</source>
        <translation>Unconnected device!</translation>
    </message>
    <message>
        <source>是否删除第</source>
        <translation>Do you delete the </translation>
    </message>
    <message>
        <source>组预置场景？</source>
        <translation>preset scene?</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>No devices found!</translation>
    </message>
</context>
<context>
    <name>MCUPresetDlg</name>
    <message>
        <source>预置音效</source>
        <translation>Preset sound</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>存储</source>
        <translation>Store</translation>
    </message>
</context>
<context>
    <name>MixInputDlg</name>
    <message>
        <source>数据已加密!</source>
        <translation>The data is locked!</translation>
    </message>
    <message>
        <source>混音混频</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>光纤左</source>
        <translation>Optical-L</translation>
    </message>
    <message>
        <source>光纤右</source>
        <translation>Optical-R</translation>
    </message>
    <message>
        <source>同轴左</source>
        <translation>Coaxial-L</translation>
    </message>
    <message>
        <source>同轴右</source>
        <translation>Coaxial-R</translation>
    </message>
    <message>
        <source>蓝牙左</source>
        <translation>BLE-L</translation>
    </message>
    <message>
        <source>蓝牙右</source>
        <translation>BLE-R</translation>
    </message>
</context>
<context>
    <name>Msg_LinkCH_Dlg</name>
    <message>
        <source>联调</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>联调前需要同步左右通道的数据，
前选择同步方式：</source>
        <translation>The left and right channels must be brought in step before linking.
Choose how:</translation>
    </message>
    <message>
        <source>从左复制到右</source>
        <translation>Copy left to right</translation>
    </message>
    <message>
        <source>从右复制到左</source>
        <translation>Copy right to left</translation>
    </message>
    <message>
        <source>不复制</source>
        <translation>No copy</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Yes</translation>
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
    <name>OptionsMenuBtn</name>
    <message>
        <source>混音混频</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>信号发生器</source>
        <translation>Signal generator</translation>
    </message>
    <message>
        <source>输入联调设置</source>
        <translation>Input link settings</translation>
    </message>
    <message>
        <source>输出联调设置</source>
        <translation>Output link settings</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>配置向导</source>
        <translation>Configuration wizard</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>数据已加密!</source>
        <translation>The data is locked!</translation>
    </message>
    <message>
        <source>是否恢复出厂设置？</source>
        <translation>Are factory settings restored?</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>No devices found!</translation>
    </message>
</context>
<context>
    <name>Output_HLPFDlg</name>
    <message>
        <source>输出分频器:</source>
        <translation>Output X-Over:</translation>
    </message>
    <message>
        <source>输出分频器</source>
        <translation>Output X-Over</translation>
    </message>
    <message>
        <source>空</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>HPF</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>LPF</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>宁克-锐</source>
        <translation>Link-Ril</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butter-W</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
</context>
<context>
    <name>OutputDlg</name>
    <message>
        <source>正+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>反-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>OutputEQDlg</name>
    <message>
        <source>输出EQ:</source>
        <translation>Output EQ:</translation>
    </message>
    <message>
        <source>输出EQ</source>
        <translation>Output EQ</translation>
    </message>
    <message>
        <source>标号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>图示均衡</source>
        <translation>G.EQ Mode</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>P.EQ Mode</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>Disable EQ</translation>
    </message>
    <message>
        <source>恢复均衡</source>
        <translation>Enable EQ</translation>
    </message>
    <message>
        <source>重置均衡</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>是否直通所有均衡?</source>
        <translation>Disable EQ?</translation>
    </message>
    <message>
        <source>是否恢复所有均衡?</source>
        <translation>Enable EQ?</translation>
    </message>
    <message>
        <source>确认重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you want to continue?</translation>
    </message>
    <message>
        <source>确认PEQ转GEQ模式？</source>
        <translation>Switch from P.EQ to G.EQ?
( All settings will be lost )</translation>
    </message>
    <message>
        <source>确认GEQ转PEQ模式？</source>
        <translation>Switch from G.EQ to P.EQ?
( All settings will be lost )</translation>
    </message>
</context>
<context>
    <name>OutputTitleDlg</name>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>TCR</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>音量(dB)</source>
        <translation>Vol(dB)</translation>
    </message>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>输出类型</source>
        <translation>Output mode</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>联调</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>数据已加密!</source>
        <translation>The data is locked!</translation>
    </message>
</context>
<context>
    <name>PresetFileBtn</name>
    <message>
        <source>名称中有设备无法存储的字符！</source>
        <translation>The name has a character the device cannot store!</translation>
    </message>
    <message>
        <source>加载 电脑上场景文件</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>另存为 电脑上场景文件</source>
        <translation>Save As Machine Preset</translation>
    </message>
    <message>
        <source>加载 整机场景</source>
        <translation>Load All Presets</translation>
    </message>
    <message>
        <source>保存 整机场景</source>
        <translation>Save All Presets</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>打开电脑上的场景文件</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>打开电脑上整机场景</source>
        <translation>Load Machine Preset</translation>
    </message>
    <message>
        <source>场景文件错误！</source>
        <translation>Preset error!</translation>
    </message>
    <message>
        <source>加载整机场景错误！</source>
        <translation>Load All Presets Error!</translation>
    </message>
    <message>
        <source>另存为电脑上的场景文件</source>
        <translation>Save As Machine Preset</translation>
    </message>
    <message>
        <source>保存场景成功！</source>
        <translation>Save As Machine Preset Success!</translation>
    </message>
    <message>
        <source>另存为电脑上场景保存错误！</source>
        <translation>Save As Machine Preset error!</translation>
    </message>
    <message>
        <source>保存整机场景</source>
        <translation>Save All Presets</translation>
    </message>
    <message>
        <source>保存整机场景成功！</source>
        <translation>Save All Presets Success!</translation>
    </message>
    <message>
        <source>保存整机场景错误！</source>
        <translation>Save All Presets Error!</translation>
    </message>
</context>
<context>
    <name>PrintForm</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>品牌/型号</source>
        <translation>Brand/Model</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>单价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>小计</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>主机</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>功放</source>
        <translation>Amplifier</translation>
    </message>
    <message>
        <source>喇叭</source>
        <translation>Horn</translation>
    </message>
    <message>
        <source>线材</source>
        <translation>Wire</translation>
    </message>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>隔音</source>
        <translation>Sound insulation</translation>
    </message>
    <message>
        <source>模具</source>
        <translation>Mold</translation>
    </message>
    <message>
        <source>电瓶</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>中间继电器</source>
        <translation>Intermediate relay</translation>
    </message>
    <message>
        <source>低音箱体</source>
        <translation>Low speaker body</translation>
    </message>
    <message>
        <source>有源低音</source>
        <translation>Active bass</translation>
    </message>
    <message>
        <source>超低音</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>人工费</source>
        <translation>Labor fee</translation>
    </message>
    <message>
        <source>(元)</source>
        <translation> (Dollar)</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>业务员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>车型</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>改装意向</source>
        <translation>Refit intention</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>图示</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>汉兰达三分频改装····</source>
        <translation>Highlander three-way conversion ····</translation>
    </message>
    <message>
        <source>李明</source>
        <translation>Jack Lee</translation>
    </message>
    <message>
        <source>张伟</source>
        <translation>Tom Chang</translation>
    </message>
    <message>
        <source>汉兰达</source>
        <translation>Highlander</translation>
    </message>
    <message>
        <source>最多不可超过20行！</source>
        <translation>No more than 20 rows!</translation>
    </message>
    <message>
        <source>配置信息已保存！</source>
        <translation>The configuration information has been saved!</translation>
    </message>
    <message>
        <source>存储数据已清空!</source>
        <translation>The stored data has been emptied!</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Failed to delete</translation>
    </message>
    <message>
        <source>导出PDF文件</source>
        <translation>Export PDF file</translation>
    </message>
    <message>
        <source>Text Files (*.pdf)</source>
        <translation>PDF Files (*.pdf)</translation>
    </message>
    <message>
        <source>成功导出PDF文件！</source>
        <translation>Successfully export PDF files!</translation>
    </message>
    <message>
        <source>无法写入PDF文件！</source>
        <translation>The PDF file cannot be written!</translation>
    </message>
    <message>
        <source>无法打印配置单！</source>
        <translation>The sheet cannot be printed!</translation>
    </message>
    <message>
        <source>配置表</source>
        <translation>Configuration table</translation>
    </message>
    <message>
        <source>总价：</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>汽车音响配置报价单</source>
        <translation>Car audio configuration quotation</translation>
    </message>
    <message>
        <source>系统连接图</source>
        <translation>System connection diagram</translation>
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
    <name>RTADlg</name>
    <message>
        <source>绑定</source>
        <translation>Binding</translation>
    </message>
    <message>
        <source>信号增益</source>
        <translation>Signal gain</translation>
    </message>
    <message>
        <source>灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>高</source>
        <translation>high</translation>
    </message>
    <message>
        <source>中</source>
        <translation>mid</translation>
    </message>
    <message>
        <source>低</source>
        <translation>low</translation>
    </message>
    <message>
        <source>跟随</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
</context>
<context>
    <name>SaveDlg</name>
    <message>
        <source>请输入场景名</source>
        <translation>Please enter the preset name</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>序号:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty! </translation>
    </message>
    <message>
        <source>字符长度错误！</source>
        <translation>Character Length Error!</translation>
    </message>
    <message>
        <source>名称中有设备无法存储的字符！</source>
        <translation>The name has a character the device cannot store!</translation>
    </message>
</context>
<context>
    <name>SetLinkDlg</name>
    <message>
        <source>请设置需要联调的功能</source>
        <translation>Please set up the function that need to be tuned</translation>
    </message>
    <message>
        <source>通道EQ</source>
        <translation>Channel EQ</translation>
    </message>
    <message>
        <source>分频器</source>
        <translation>X-Over</translation>
    </message>
    <message>
        <source>通道静音</source>
        <translation>Channel mute</translation>
    </message>
    <message>
        <source>通道相位</source>
        <translation>Channel phase</translation>
    </message>
    <message>
        <source>通道音量</source>
        <translation>Channel volume</translation>
    </message>
    <message>
        <source>通道延时</source>
        <translation>Channel delay</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>输入联调设置</source>
        <translation>Input link settings</translation>
    </message>
    <message>
        <source>输出联调设置</source>
        <translation>Output link settings</translation>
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
        <translation>The data is locked!</translation>
    </message>
</context>
<context>
    <name>SignalGenDlg</name>
    <message>
        <source>信号发生器</source>
        <translation>Signal generator</translation>
    </message>
    <message>
        <source>信号发生器选择</source>
        <translation>Signal selection</translation>
    </message>
    <message>
        <source>关</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>粉红噪音</source>
        <translation>Pink noise</translation>
    </message>
    <message>
        <source>白噪音</source>
        <translation>White noise</translation>
    </message>
    <message>
        <source>正弦波</source>
        <translation>Sinusoid</translation>
    </message>
    <message>
        <source>正弦波(正半周)</source>
        <translation>Sinusoid
(positive half-cycle)</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>正弦波频率</source>
        <translation>Sine wave Freq.</translation>
    </message>
    <message>
        <source>输出信号选择</source>
        <translation>Output signal selection</translation>
    </message>
    <message>
        <source>注：设备重启后，信号发生器恢复音乐信号输出。</source>
        <translation>Note: After the equipment is restarted, the signal generator restores
          the output of music signal.</translation>
    </message>
</context>
<context>
    <name>SPK_Button</name>
    <message>
        <source>喇叭</source>
        <translation>Horn</translation>
    </message>
</context>
<context>
    <name>UpgradeDlg</name>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>请选择固件文件</source>
        <translation>Please select the firmware file</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>更新固件错误!</source>
        <translation>Update firmware error!</translation>
    </message>
    <message>
        <source>没有连接可以打开！</source>
        <translation>No connection can be opened!</translation>
    </message>
</context>
<context>
    <name>UpgradeProcessDlg</name>
    <message>
        <source>固件升级中，请勿关闭</source>
        <translation>Do not close during firmware upgrade</translation>
    </message>
    <message>
        <source>固件升级中，请勿关闭！</source>
        <translation>Do not close during firmware upgrade!</translation>
    </message>
    <message>
        <source>固件升级中，当前进度：%1</source>
        <translation>Firmware is being updated : %1</translation>
    </message>
    <message>
        <source>固件更新完成！</source>
        <translation>Firmware update completed</translation>
    </message>
</context>
<context>
    <name>Zentor</name>
    <message>
        <source>输入%1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>输出%1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>处理器中有超出范围的数据，已修正并写回：%1</source>
        <translation>The processor held values out of range; they were corrected and written back: %1</translation>
    </message>
    <message>
        <source>预置%1是空的，没有调用。</source>
        <translation>Preset %1 is empty: it was not recalled.</translation>
    </message>
    <message>
        <source>固件升级中，升级完成后才能关闭程序。</source>
        <translation>The firmware is being upgraded: the program can be closed once the upgrade has finished.</translation>
    </message>
    <message>
        <source>文件(F)</source>
        <translation>File (F)</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>加密</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>没有打开处理器的权限：请安装 udev 规则 70-trv-m42.rules（见 README），然后重新插入处理器。</source>
        <translation>No permission to open the processor: install the udev rule 70-trv-m42.rules (see the README), then plug the processor in again.</translation>
    </message>
    <message>
        <source>未找到设备！</source>
        <translation>No devices found!</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>USB连接已断开！</source>
        <translation>USB disconnected!</translation>
    </message>
    <message>
        <source>处理器正在等待固件：固件更新没有完成，请重新运行固件更新。</source>
        <translation>The processor is waiting for its firmware: the firmware update did not finish. Please run the firmware update again.</translation>
    </message>
    <message>
        <source>无法读取设备数据！</source>
        <translation>The processor's data could not be read!</translation>
    </message>
    <message>
        <source>未连接设备！</source>
        <translation>Unconnected device!</translation>
    </message>
    <message>
        <source>固件更新完成！</source>
        <translation>Firmware update completed</translation>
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
        <source>输入</source>
        <translation>IN </translation>
    </message>
    <message>
        <source>输出</source>
        <translation>OUT </translation>
    </message>
    <message>
        <source>双击切换主音源</source>
        <translation>Double click to switch the main source</translation>
    </message>
    <message>
        <source>数据已加密</source>
        <translation>Data is locked</translation>
    </message>
    <message>
        <source>当前音效：</source>
        <translation>Now sound effects: </translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>复制(Ctrl+C)</source>
        <translation>Copy (Ctrl+C)</translation>
    </message>
    <message>
        <source>粘贴(Ctrl+V)</source>
        <translation>Paste (Ctrl+V)</translation>
    </message>
    <message>
        <source>联调设置</source>
        <translation>Link setting</translation>
    </message>
    <message>
        <source>混音混频</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>数据已加密!</source>
        <translation>The data is locked!</translation>
    </message>
</context>
</TS>
