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
</TS>
