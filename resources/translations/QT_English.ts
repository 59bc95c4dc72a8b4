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
</TS>
