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
    <name>PresetFileBtn</name>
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
    <name>Zentor</name>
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
</context>
</TS>
