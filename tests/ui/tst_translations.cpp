// Every user-interface text of the program has a finished English translation,
// and the English each window is given.
//
// The texts are collected from the whole source tree by lupdate (tr(),
// QCoreApplication::translate(), QT_TR_NOOP, and the forms), exactly as
// Qt's tools see them, and each is looked up in the compiled
// :/Language/QT_English.qm. A text missing from resources/translations/
// QT_English.ts, or left type="unfinished" there, fails this test; the failure
// lists the <message> entries to paste into the .ts under their <context>.
#include "UiTestHelpers.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "eq/InputEQDlg.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a .ts file, as far as these tests need it. The three fields together are the key
// under which QTranslator finds a translation; the translation itself is left out, since the tests
// that need it ask the compiled .qm.
struct Text
{
    QString context;
    QString source;
    // Stays empty when the message has no <comment> element.
    QString comment; // disambiguation
};

// Folders that hold the program's sources (the same as the build's globs).
const QStringList SourceFolders = {"core",     "platform", "widgets", "shell", "eq",
                                   "channels", "setup",    "tools",   "sheet", "forms"};

// Reads the messages of a .ts file in file order, whether lupdate has just written it or it is the
// one kept in resources. *error is written only on failure, so the caller passes in an empty
// string and tests it afterwards. A file that can't be opened gives an empty list; broken XML
// gives the messages completed before the break, so the list alone doesn't tell whether the
// reading succeeded.
QList<Text> ReadTs(const QString &path, QString *error)
{
    QList<Text> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return texts;
    }
    QXmlStreamReader xml(&f);
    // The <name> of a context stands before its messages, so the last name read holds for the
    // messages that follow until the next <context> brings its own.
    QString context;
    Text current;
    // atEnd() is also true once the parser has met an error, so broken XML ends the loop too, and
    // hasError() below tells the two cases apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // A message is added at its closing tag, because <source> and <comment> come after the
            // opening one. Added any earlier, it would still lack its texts.
            if (xml.isEndElement() && xml.name() == QLatin1String("message")) texts << current;
            continue;
        }
        // readElementText() moves the reader on to the closing tag of the element it reads, so the
        // next readNext() goes on behind it. By default it raises a parser error on a nested
        // element, which ends the loop and reaches the caller through *error. A new <message>
        // starts from blank texts, so that the comment of the message before it can't carry over
        // to one that has none. Elements not named here, <translation> among them, are passed
        // over.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = Text{context, QString(), QString()};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            current.comment = xml.readElementText();
    }
    if (xml.hasError()) *error = xml.errorString();
    return texts;
}

// The English each window's texts carry, context by context.
struct Given
{
    // The strings are UTF-8 bytes, the form in which QTranslator::translate() takes its key.
    const char *context;
    const char *source;
    const char *english;
};
// The wording is kept by context because the same source text may read differently from window to
// window: "还原" is "Restore" in Zentor and "reduction" in FramelessFrame, and "确定" is "Store" in
// SaveDlg but "Yes" in QMsgBox. englishAsGiven() compares whole strings, so the blank at the end
// of "L-Sub ", the two blanks in "Mix  source selection", the line breaks and the doubled "&&" all
// count. A text with no row here is still held to having some English by everyTextHasEnglish(),
// but its wording is not checked.
const Given GivenEnglish[] = {
    // AboutDlg
    {"AboutDlg", "关于", "About"},
    {"AboutDlg", "软件版本：", "SoftWare Version:"},
    {"AboutDlg", "设备版本：", "Device Version:"},
    // Advanced_Dlg
    {"Advanced_Dlg", "高级", "Advanced"},
    {"Advanced_Dlg", "流水灯开关", "Water light switch"},
    {"Advanced_Dlg", "关机延时", "Shutdown delay"},
    {"Advanced_Dlg", "秒", "s"},
    {"Advanced_Dlg", "关闭", "OFF"},
    // AMP_Button
    {"AMP_Button", "功放", "Amplifier"},
    // AudioMix
    {"AudioMix", "辅助音源选择", "Mix  source selection"},
    {"AudioMix", "主音源衰减量", "Main source attenuation"},
    {"AudioMix", "关闭", "OFF"},
    {"AudioMix", "光纤", "Optical"},
    {"AudioMix", "同轴", "Coaxial"},
    {"AudioMix", "蓝牙", "Bluetooth"},
    {"AudioMix", "高电平", "Hi.level"},
    {"AudioMix", "低电平", "AUX"},
    {"AudioMix", "关 闭", "Close"},
    // AudioSetDlg
    {"AudioSetDlg", "输入音源种类选择", "Input source type selection"},
    {"AudioSetDlg", "主音源选择", "Main source selection"},
    {"AudioSetDlg", "SPDIF信号", "SPDIF signal"},
    {"AudioSetDlg", "模拟信号", "Analog signal"},
    {"AudioSetDlg", "下次不再显示", "Do not show again"},
    {"AudioSetDlg", "跳过", "Skip"},
    {"AudioSetDlg", "下一步", "Next"},
    {"AudioSetDlg", "关闭", "OFF"},
    {"AudioSetDlg", "光纤", "Optical"},
    {"AudioSetDlg", "同轴", "Coaxial"},
    {"AudioSetDlg", "蓝牙", "Bluetooth"},
    {"AudioSetDlg", "高电平", "Hi.level"},
    {"AudioSetDlg", "低电平", "AUX"},
    {"AudioSetDlg", "数据已加密！请解密后配置高电平通道。",
     "Data is locked!Please unlock and then configure."},
    {"AudioSetDlg", "输入未配置高电平通道，是否前往配置？",
     "Input is not configured high level channel, go to configuration?"},
    {"AudioSetDlg", "输入未配置低电平通道，是否前往配置？",
     "Input is not configured AUX channel, go to configuration?"},
    // CarForm
    {"CarForm", "喇叭分布图", "Speaker map"},
    // CH_LinkDlg
    {"CH_LinkDlg", "前左", "FL"},
    {"CH_LinkDlg", "前右", "FR"},
    {"CH_LinkDlg", "后左", "RL"},
    {"CH_LinkDlg", "后右", "RR"},
    {"CH_LinkDlg", "前", "Front"},
    {"CH_LinkDlg", "左超低", "L-Sub "},
    {"CH_LinkDlg", "右超低", "R-Sub"},
    {"CH_LinkDlg", "左环绕", "LS"},
    {"CH_LinkDlg", "右环绕", "RS"},
    {"CH_LinkDlg", "后", "Rear"},
    {"CH_LinkDlg", "空", "NULL"},
    {"CH_LinkDlg", "高频", "Tweeter"},
    {"CH_LinkDlg", "中频", "Midrange"},
    {"CH_LinkDlg", "低频", "Woofer"},
    {"CH_LinkDlg", "中高频", "M&T"},
    {"CH_LinkDlg", "中低频", "M&WF"},
    {"CH_LinkDlg", "全频", "Full"},
    {"CH_LinkDlg", "中置", "Center"},
    {"CH_LinkDlg", "超低", "Sub"},
    {"CH_LinkDlg", "环绕", "SUR"},
    // CH_Map_Button
    {"CH_Map_Button", "空", "NULL"},
    {"CH_Map_Button", "前左高频", "FL-Tweeter"},
    {"CH_Map_Button", "前左中频", "FL-Midrange"},
    {"CH_Map_Button", "前左低频", "FL-Woofer"},
    {"CH_Map_Button", "前左中高", "FL-M && T"},
    {"CH_Map_Button", "前左中低", "FL-M && WF"},
    {"CH_Map_Button", "前左全频", "FL-Full"},
    {"CH_Map_Button", "前右高频", "FR-Tweeter"},
    {"CH_Map_Button", "前右中频", "FR-Midrange"},
    {"CH_Map_Button", "前右低频", "FR-Woofer"},
    {"CH_Map_Button", "前右中高", "FR-M && T"},
    {"CH_Map_Button", "前右中低", "FR-M && WF"},
    {"CH_Map_Button", "前右全频", "FR-Full"},
    {"CH_Map_Button", "后左高频", "RL-Tweeter"},
    {"CH_Map_Button", "后左低频", "RL-Woofer"},
    {"CH_Map_Button", "后左全频", "RL-Full"},
    {"CH_Map_Button", "后右高频", "RR-Tweeter"},
    {"CH_Map_Button", "后右低频", "RR-Woofer"},
    {"CH_Map_Button", "后右全频", "RR-Full"},
    {"CH_Map_Button", "前中置高频", "FC-Tweeter"},
    {"CH_Map_Button", "前中置", "Front Center"},
    {"CH_Map_Button", "后中置高频", "RC-Tweeter"},
    {"CH_Map_Button", "左超低", "L-Subwoofer"},
    {"CH_Map_Button", "右超低", "R-Subwoofer"},
    {"CH_Map_Button", "超低", "Subwoofer"},
    {"CH_Map_Button", "后左中频", "RL-Midrange"},
    {"CH_Map_Button", "后右中频", "RR-Midrange"},
    {"CH_Map_Button", "左环绕", "L-SUR"},
    {"CH_Map_Button", "右环绕", "R-SUR"},
    {"CH_Map_Button", "后中置", "Rear Center"},
    {"CH_Map_Button", "后左中低", "RL-M && WF"},
    {"CH_Map_Button", "后右中低", "RR-M && WF"},
    {"CH_Map_Button", "高频", "Tweeter"},
    {"CH_Map_Button", "中频", "Midrange"},
    {"CH_Map_Button", "低频", "Woofer"},
    {"CH_Map_Button", "中低频", "Midrange Woofer"},
    {"CH_Map_Button", "全频", "Full"},
    {"CH_Map_Button", "前置", "Front"},
    {"CH_Map_Button", "后置", "Rear"},
    {"CH_Map_Button", "中置", "Center"},
    {"CH_Map_Button", "环绕", "Surround"},
    // ChannelCustomDlg
    {"ChannelCustomDlg", "自定义", "Customized"},
    {"ChannelCustomDlg", "请选择需要定义通道的数量，不需要请选择跳过。",
     "Need to define the channel number, please select;\nNo need to ignore"},
    {"ChannelCustomDlg", "设置高电平输入通道个数", "Set high level input channel number"},
    {"ChannelCustomDlg", "设置低电平输入通道个数", "Set low level input channel number"},
    {"ChannelCustomDlg", "设置输出通道个数", "Set output channel number"},
    {"ChannelCustomDlg", "跳过", "Skip"},
    {"ChannelCustomDlg", "上一步", "Back"},
    {"ChannelCustomDlg", "进入调音", "Enter"},
    {"ChannelCustomDlg", "下一步", "Next"},
    // ConfigPrint_Dlg
    {"ConfigPrint_Dlg", "输出配置拓扑图", "Output configuration topology"},
    {"ConfigPrint_Dlg", "打印配置单", "Print configuration sheet"},
    {"ConfigPrint_Dlg", "清空存储", "Clear store"},
    {"ConfigPrint_Dlg", "存储配置表", "Save config"},
    {"ConfigPrint_Dlg", "保存(Ctrl+S)", "Save(Ctrl+S)"},
    {"ConfigPrint_Dlg", "已保存！", "Saved!"},
    {"ConfigPrint_Dlg", "导出PDF", "Export PDF"},
    {"ConfigPrint_Dlg", "打印", "Print"},
    // CustomButton
    {"CustomButton", "取消联调", "Unlink"},
    // DataCommunication
    {"DataCommunication", "连接Usb", "Connect Usb"},
    {"DataCommunication", "擦除中...", "Erase..."},
    // DelayArrowWidget
    {"DelayArrowWidget", "毫秒", "ms"},
    {"DelayArrowWidget", "厘米", "cm"},
    {"DelayArrowWidget", "英寸", "inch"},
    {"DelayArrowWidget", "空", "NULL"},
    {"DelayArrowWidget", "前左高频", "FL-Tweeter"},
    {"DelayArrowWidget", "前左中频", "FL-Midrange"},
    {"DelayArrowWidget", "前左低频", "FL-Woofer"},
    {"DelayArrowWidget", "前左中高", "FL-M && T"},
    {"DelayArrowWidget", "前左中低", "FL-M && WF"},
    {"DelayArrowWidget", "前左全频", "FL-Full"},
    {"DelayArrowWidget", "前右高频", "FR-Tweeter"},
    {"DelayArrowWidget", "前右中频", "FR-Midrange"},
    {"DelayArrowWidget", "前右低频", "FR-Woofer"},
    {"DelayArrowWidget", "前右中高", "FR-M && T"},
    {"DelayArrowWidget", "前右中低", "FR-M && WF"},
    {"DelayArrowWidget", "前右全频", "FR-Full"},
    {"DelayArrowWidget", "后左高频", "RL-Tweeter"},
    {"DelayArrowWidget", "后左低频", "RL-Woofer"},
    {"DelayArrowWidget", "后左全频", "RL-Full"},
    {"DelayArrowWidget", "后右高频", "RR-Tweeter"},
    {"DelayArrowWidget", "后右低频", "RR-Woofer"},
    {"DelayArrowWidget", "后右全频", "RR-Full"},
    {"DelayArrowWidget", "前中置高频", "FC-Tweeter"},
    {"DelayArrowWidget", "前中置", "Front Center"},
    {"DelayArrowWidget", "后中置高频", "RC-Tweeter"},
    {"DelayArrowWidget", "左超低", "L-Subwoofer"},
    {"DelayArrowWidget", "右超低", "R-Subwoofer"},
    {"DelayArrowWidget", "超低", "Subwoofer"},
    {"DelayArrowWidget", "后左中频", "RL-Midrange"},
    {"DelayArrowWidget", "后右中频", "RR-Midrange"},
    {"DelayArrowWidget", "左环绕", "L-SUR"},
    {"DelayArrowWidget", "右环绕", "R-SUR"},
    {"DelayArrowWidget", "后中置", "Rear Center"},
    {"DelayArrowWidget", "后左中低", "RL-M && WF"},
    {"DelayArrowWidget", "后右中低", "RR-M && WF"},
    // DelayDlg
    {"DelayDlg", "延时设置", "TCR setting"},
    {"DelayDlg", "毫秒", "ms"},
    {"DelayDlg", "厘米", "cm"},
    {"DelayDlg", "英寸", "inch"},
    // EncryPwd_Dlg
    {"EncryPwd_Dlg", "加密", "Lock"},
    {"EncryPwd_Dlg", "解密", "Unlock"},
    {"EncryPwd_Dlg", "清除数据", "Clear"},
    {"EncryPwd_Dlg", "取消", "Cancel"},
    {"EncryPwd_Dlg", "确定", "Yes"},
    {"EncryPwd_Dlg", "输入密码", "Password"},
    // EQFilter
    {"EQFilter", "关闭", "OFF"},
    // FramelessFrame
    {"FramelessFrame", "最大化", "maximize"},
    {"FramelessFrame", "还原", "reduction"},
    // HiAUX_SelectDlg
    {"HiAUX_SelectDlg", "输入方式设置", "Input mode setting"},
    {"HiAUX_SelectDlg", "高电平输入", "Hi.level Input"},
    {"HiAUX_SelectDlg", "低电平输入", "AUX Input"},
    {"HiAUX_SelectDlg", "一键清空", "Clear"},
    {"HiAUX_SelectDlg", "跳过", "Skip"},
    {"HiAUX_SelectDlg", "上一步", "Back"},
    {"HiAUX_SelectDlg", "下一步", "Next"},
    {"HiAUX_SelectDlg", "进入调音", "Enter"},
    {"HiAUX_SelectDlg", "自定义", "Customized"},
    {"HiAUX_SelectDlg", "前声场立体声(2CH)", "Front sound field stereo(2CH)"},
    {"HiAUX_SelectDlg", "四声道全频(4CH)", "Four-CH (4CH)"},
    {"HiAUX_SelectDlg", "四声道全频+超低(5CH)", "Four-CH + SubW (5CH)"},
    {"HiAUX_SelectDlg", "四声道全频+左右超低(6CH)", "Four-CH + L&R-SubW(6CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后全频(6CH)", "Front 2way + Rear (6CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后全频\n+超低(7CH)", "Front 2way + Rear + SubW(7CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后全频\n+左右超低(8CH)", "Front 2way + Rear + \nL&R-SubW(8CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后全频+前中置\n+左右超低(9CH)",
     "Front 2way + Rear + FC\n + L&R-SubW(9CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后全频+前中置\n+超低(8CH)", "Front 2way + Rear + FC\n + SubW(8CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动二分频\n+前中置+超低(12CH)",
     "Front 3way + Rear 2way + FC\n+ SubW(12CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动二分频\n+前中置+左右超低(13CH)",
     "Front 3way + Rear 2way + FC\n+ L&R-SubW(13CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后全频+前中置\n+超低(10CH)", "Front 3way + Rear + FC\n+ SubW(10CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后全频+前中置\n+左右超低(11CH)",
     "Front 3way + Rear + FC\n+ L&R-SubW(11CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后全频+超低(9CH)", "Front 3way + Rear + SubW(9CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后全频\n+左右超低(10CH)", "Front 3way + Rear + \nL&R-SubW(10CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动三分频+前\n中置高+前中置+左右超低(16CH)",
     "Front 3way + Rear 3way +\nFC + RC + L&R-SubW(16CH)"},
    {"HiAUX_SelectDlg", "四声道全频+前中置(5CH)", "Four-CH + FC(5CH)"},
    {"HiAUX_SelectDlg", "四声道全频+前中置\n+左右超低(7CH)", "Four-CH + FC + \nL&R-SubW(7CH)"},
    {"HiAUX_SelectDlg", "前主动二分频+后主动二分频+\n前中置+后中置+左右超低(12CH)",
     "Front 2way + Rear 2way + \nFC + RC + L&R-SubW(12CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动二分频+\n前中置+后中置+左右超低(14CH)",
     "Front 3way + Rear 2way + FC\n+ RC + L&R-SubW(14CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动三分频+\n前中置+后中置+左右超低(16CH)",
     "Front 3way + Rear 3way +\nFC + RC + L&R-SubW(16CH)"},
    {"HiAUX_SelectDlg", "前主动三分频+后主动二分频+左右\n环绕+前中置+后中置+左右超低(16CH)",
     "Front 3way+Rear 2way+L&R-Sur\n+ FC + RC + L&R-SubW(16CH)"},
    {"HiAUX_SelectDlg", "立体声(2CH)", "Stereo (2CH)"},
    {"HiAUX_SelectDlg", "四声道(4CH)", "4-Channel (4CH)"},
    {"HiAUX_SelectDlg", "六声道(5.1CH)", "6-Channel (5.1CH)"},
    {"HiAUX_SelectDlg", "八声道(7.1CH)", "8-Channel (7.1CH)"},
    // Input_HLPFDlg
    {"Input_HLPFDlg", "输入分频器:", "Input X-Over:"},
    {"Input_HLPFDlg", "输入分频器", "Input X-Over"},
    {"Input_HLPFDlg", "空", "NULL"},
    {"Input_HLPFDlg", "关闭", "OFF"},
    {"Input_HLPFDlg", "高通", "HPF"},
    {"Input_HLPFDlg", "低通", "LPF"},
    {"Input_HLPFDlg", "类型", "Type"},
    {"Input_HLPFDlg", "频率", "Freq."},
    {"Input_HLPFDlg", "斜率", "Slope"},
    {"Input_HLPFDlg", "宁克-锐", "Link-Ril"},
    {"Input_HLPFDlg", "巴特沃斯", "Butter-W"},
    {"Input_HLPFDlg", "贝塞尔", "Bessel"},
    // InputEQDlg
    {"InputEQDlg", "输入EQ:", "Input EQ:"},
    {"InputEQDlg", "输入EQ", "Input EQ"},
    {"InputEQDlg", "标号", "No."},
    {"InputEQDlg", "频率", "Freq."},
    {"InputEQDlg", "Q值", "Q"},
    {"InputEQDlg", "增益", "Gain"},
    {"InputEQDlg", "直通", "Bypass"}, // the column of the band bypass buttons, beside "Reset EQ"
    {"InputEQDlg", "图示均衡", "G.EQ Mode"},
    {"InputEQDlg", "参量均衡", "P.EQ Mode"},
    {"InputEQDlg", "直通均衡", "Disable EQ"},
    {"InputEQDlg", "恢复均衡", "Enable EQ"},
    {"InputEQDlg", "是否直通所有均衡?", "Disable EQ?"},
    {"InputEQDlg", "是否恢复所有均衡?", "Enable EQ?"},
    // InputTitleDlg
    {"InputTitleDlg", "输入类型", "Input mode"},
    {"InputTitleDlg", "输入", "Input"},
    {"InputTitleDlg", "联调", "Link"},
    {"InputTitleDlg", "分频器", "X-Over"},
    {"InputTitleDlg", "相位", "Phase"},
    {"InputTitleDlg", "音量(dB)", "Vol (dB)"},
    {"InputTitleDlg", "静音", "Mute"},
    {"InputTitleDlg", "数据已加密!", "The data is locked!"},
    // LoadDisplayDlg
    {"LoadDisplayDlg", "数据加载中", "Data processing"},
    // MainGain_Dlg
    {"MainGain_Dlg", "主音源", "Main source"},
    {"MainGain_Dlg", "辅助音源", "Mix source"},
    {"MainGain_Dlg", "总音量", "Master Volume"},
    {"MainGain_Dlg", "高电平", "Hi.level"},
    {"MainGain_Dlg", "低电平", "AUX"},
    {"MainGain_Dlg", "关闭", "OFF"},
    // MCUPreset_Load_Save_Dlg
    {"MCUPreset_Load_Save_Dlg", "注：鼠标右键可删除内置音效。",
     "Note: The right mouse button can delete the preset."},
    {"MCUPreset_Load_Save_Dlg", "预置", "Preset"},
    {"MCUPreset_Load_Save_Dlg", "调用音效", "Call preset"},
    {"MCUPreset_Load_Save_Dlg", "保存音效", "Store preset"},
    {"MCUPreset_Load_Save_Dlg", "未连接设备！", "Unconnected device!"},
    {"MCUPreset_Load_Save_Dlg", "未找到设备！", "No devices found!"},
    // MCUPresetDlg
    {"MCUPresetDlg", "预置音效", "Preset sound"},
    {"MCUPresetDlg", "调用", "Call"},
    {"MCUPresetDlg", "存储", "Store"},
    // MixInputDlg
    {"MixInputDlg", "数据已加密!", "The data is locked!"},
    {"MixInputDlg", "混音混频", "Mixer"},
    {"MixInputDlg", "光纤左", "Optical-L"},
    {"MixInputDlg", "光纤右", "Optical-R"},
    {"MixInputDlg", "同轴左", "Coaxial-L"},
    {"MixInputDlg", "同轴右", "Coaxial-R"},
    {"MixInputDlg", "蓝牙左", "BLE-L"},
    {"MixInputDlg", "蓝牙右", "BLE-R"},
    // Msg_LinkCH_Dlg
    {"Msg_LinkCH_Dlg", "联调", "Link"},
    {"Msg_LinkCH_Dlg", "取消", "Cancel"},
    {"Msg_LinkCH_Dlg", "确定", "Yes"},
    // NumSpin
    {"NumSpin", "警告", "Warning"},
    {"NumSpin", "Pos数据错误！", "Pos data error!"},
    // OptionsMenuBtn
    {"OptionsMenuBtn", "混音混频", "Mixer"},
    {"OptionsMenuBtn", "信号发生器", "Signal generator"},
    {"OptionsMenuBtn", "输入联调设置", "Input link settings"},
    {"OptionsMenuBtn", "输出联调设置", "Output link settings"},
    {"OptionsMenuBtn", "高级", "Advanced"},
    {"OptionsMenuBtn", "配置向导", "Configuration wizard"},
    {"OptionsMenuBtn", "固件更新", "Firmware update"},
    {"OptionsMenuBtn", "恢复出厂设置", "Restore factory settings"},
    {"OptionsMenuBtn", "语言", "Language"},
    {"OptionsMenuBtn", "中文", "Chinese"},
    {"OptionsMenuBtn", "英文", "English"},
    {"OptionsMenuBtn", "关于", "About"},
    {"OptionsMenuBtn", "数据已加密!", "The data is locked!"},
    {"OptionsMenuBtn", "是否恢复出厂设置？", "Are factory settings restored?"},
    {"OptionsMenuBtn", "未找到设备！", "No devices found!"},
    // Output_HLPFDlg
    {"Output_HLPFDlg", "输出分频器:", "Output X-Over:"},
    {"Output_HLPFDlg", "输出分频器", "Output X-Over"},
    {"Output_HLPFDlg", "空", "NULL"},
    {"Output_HLPFDlg", "关闭", "OFF"},
    {"Output_HLPFDlg", "高通", "HPF"},
    {"Output_HLPFDlg", "低通", "LPF"},
    {"Output_HLPFDlg", "类型", "Type"},
    {"Output_HLPFDlg", "频率", "Freq."},
    {"Output_HLPFDlg", "斜率", "Slope"},
    {"Output_HLPFDlg", "宁克-锐", "Link-Ril"},
    {"Output_HLPFDlg", "巴特沃斯", "Butter-W"},
    {"Output_HLPFDlg", "贝塞尔", "Bessel"},
    // OutputEQDlg
    {"OutputEQDlg", "输出EQ:", "Output EQ:"},
    {"OutputEQDlg", "输出EQ", "Output EQ"},
    {"OutputEQDlg", "标号", "No."},
    {"OutputEQDlg", "频率", "Freq."},
    {"OutputEQDlg", "Q值", "Q"},
    {"OutputEQDlg", "增益", "Gain"},
    {"OutputEQDlg", "直通", "Bypass"},
    {"OutputEQDlg", "图示均衡", "G.EQ Mode"},
    {"OutputEQDlg", "参量均衡", "P.EQ Mode"},
    {"OutputEQDlg", "直通均衡", "Disable EQ"},
    {"OutputEQDlg", "恢复均衡", "Enable EQ"},
    {"OutputEQDlg", "是否直通所有均衡?", "Disable EQ?"},
    {"OutputEQDlg", "是否恢复所有均衡?", "Enable EQ?"},
    // OutputTitleDlg
    {"OutputTitleDlg", "静音", "Mute"},
    {"OutputTitleDlg", "延时", "TCR"},
    {"OutputTitleDlg", "相位", "Phase"},
    {"OutputTitleDlg", "音量(dB)", "Vol(dB)"},
    {"OutputTitleDlg", "分频器", "X-Over"},
    {"OutputTitleDlg", "输出类型", "Output mode"},
    {"OutputTitleDlg", "输出", "Output"},
    {"OutputTitleDlg", "联调", "Link"},
    {"OutputTitleDlg", "数据已加密!", "The data is locked!"},
    // PresetFileBtn
    {"PresetFileBtn", "加载 电脑上场景文件", "Load Machine Preset"},
    {"PresetFileBtn", "另存为 电脑上场景文件", "Save As Machine Preset"},
    {"PresetFileBtn", "加载 整机场景", "Load All Presets"},
    {"PresetFileBtn", "保存 整机场景", "Save All Presets"},
    {"PresetFileBtn", "打印", "Print"},
    {"PresetFileBtn", "打开电脑上的场景文件", "Load Machine Preset"},
    {"PresetFileBtn", "打开电脑上整机场景", "Load Machine Preset"},
    {"PresetFileBtn", "场景文件错误！", "Preset error!"},
    {"PresetFileBtn", "加载整机场景错误！", "Load All Presets Error!"},
    {"PresetFileBtn", "另存为电脑上的场景文件", "Save As Machine Preset"},
    {"PresetFileBtn", "保存场景成功！", "Save As Machine Preset Success!"},
    {"PresetFileBtn", "另存为电脑上场景保存错误！", "Save As Machine Preset error!"},
    {"PresetFileBtn", "保存整机场景", "Save All Presets"},
    {"PresetFileBtn", "保存整机场景成功！", "Save All Presets Success!"},
    {"PresetFileBtn", "保存整机场景错误！", "Save All Presets Error!"},
    // PrintForm
    {"PrintForm", "功放", "Amplifier"},
    {"PrintForm", "喇叭", "Horn"},
    {"PrintForm", "分频器", "X-Over"},
    {"PrintForm", "(元)", " (Dollar)"},
    {"PrintForm", "汉兰达三分频改装····", "Highlander three-way conversion ····"},
    {"PrintForm", "汉兰达", "Highlander"},
    {"PrintForm", "配置信息已保存！", "The configuration information has been saved!"},
    {"PrintForm", "存储数据已清空!", "The stored data has been emptied!"},
    {"PrintForm", "删除失败", "Failed to delete"},
    {"PrintForm", "导出PDF文件", "Export PDF file"},
    {"PrintForm", "成功导出PDF文件！", "Successfully export PDF files!"},
    {"PrintForm", "配置表", "Configuration table"},
    {"PrintForm", "总价：", "Total:"},
    {"PrintForm", "汽车音响配置报价单", "Car audio configuration quotation"},
    {"PrintForm", "系统连接图", "System connection diagram"},
    // QCustomProgressbar
    {"QCustomProgressbar", "数据处理中", "Data processing"},
    // QMsgBox
    {"QMsgBox", "提示", "Tips"},
    {"QMsgBox", "错误", "Error"},
    {"QMsgBox", "固件更新失败", "Firmware update failed"},
    {"QMsgBox", "固件更新成功", "Firmware update completed"},
    {"QMsgBox", "USB连接已断开", "USB disconnected! "},
    {"QMsgBox", "警告", "Warning"},
    {"QMsgBox", "确定", "Yes"},
    {"QMsgBox", "取消", "Cancel"},
    {"QMsgBox", "忽略", "Ignore"},
    {"QMsgBox", "否", "No"},
    {"QMsgBox", "是", "Yes"},
    {"QMsgBox", "退出", "Quit"},
    // RTADlg
    {"RTADlg", "绑定", "Binding"},
    {"RTADlg", "信号增益", "Signal gain"},
    {"RTADlg", "灵敏度", "Sensitivity"},
    {"RTADlg", "高", "high"},
    {"RTADlg", "中", "mid"},
    {"RTADlg", "低", "low"},
    {"RTADlg", "跟随", "Follow"},
    {"RTADlg", "固定", "Fixed"},
    // SaveDlg
    {"SaveDlg", "请输入场景名", "Please enter the preset name"},
    {"SaveDlg", "取消", "Cancel"},
    {"SaveDlg", "确定", "Store"},
    {"SaveDlg", "名称不能为空！", "The name cannot be empty! "},
    {"SaveDlg", "字符长度错误！", "Character Length Error!"},
    // SetLinkDlg
    {"SetLinkDlg", "请设置需要联调的功能", "Please set up the function that need to be tuned"},
    {"SetLinkDlg", "通道EQ", "Channel EQ"},
    {"SetLinkDlg", "分频器", "X-Over"},
    {"SetLinkDlg", "通道静音", "Channel mute"},
    {"SetLinkDlg", "通道相位", "Channel phase"},
    {"SetLinkDlg", "通道音量", "Channel volume"},
    {"SetLinkDlg", "通道延时", "Channel delay"},
    {"SetLinkDlg", "取消", "Cancel"},
    {"SetLinkDlg", "确定", "Yes"},
    {"SetLinkDlg", "输入联调设置", "Input link settings"},
    {"SetLinkDlg", "输出联调设置", "Output link settings"},
    // SetOutputModeDlg
    {"SetOutputModeDlg", "输出方式设置", "Output mode setting"},
    {"SetOutputModeDlg", "一键清空", "Clear"},
    {"SetOutputModeDlg", "跳过", "Skip"},
    {"SetOutputModeDlg", "上一步", "Back"},
    {"SetOutputModeDlg", "进入调音", "Enter"},
    {"SetOutputModeDlg", "下一步", "Next"},
    {"SetOutputModeDlg", "自定义", "Customized"},
    {"SetOutputModeDlg", "前声场立体声(2CH)", "Front sound field stereo(2CH)"},
    {"SetOutputModeDlg", "四声道全频(4CH)", "Four-CH (4CH)"},
    {"SetOutputModeDlg", "四声道全频+超低(5CH)", "Four-CH + SubW (5CH)"},
    {"SetOutputModeDlg", "四声道全频+左右超低(6CH)", "Four-CH + L&R-SubW(6CH)"},
    {"SetOutputModeDlg", "前主动二分频+后全频(6CH)", "Front 2way + Rear (6CH)"},
    {"SetOutputModeDlg", "前主动二分频+后全频\n+超低(7CH)", "Front 2way + Rear + SubW(7CH)"},
    {"SetOutputModeDlg", "前主动二分频+后全频\n+左右超低(8CH)", "Front 2way + Rear + \nL&R-SubW(8CH)"},
    {"SetOutputModeDlg", "前主动二分频+后全频+前中置\n+左右超低(9CH)",
     "Front 2way + Rear + FC\n + L&R-SubW(9CH)"},
    {"SetOutputModeDlg", "前主动二分频+后全频+前中置\n+超低(8CH)", "Front 2way + Rear + FC\n + SubW(8CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动二分频\n+前中置+超低(12CH)",
     "Front 3way + Rear 2way + FC\n+ SubW(12CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动二分频\n+前中置+左右超低(13CH)",
     "Front 3way + Rear 2way + FC\n+ L&R-SubW(13CH)"},
    {"SetOutputModeDlg", "前主动三分频+后全频+前中置\n+超低(10CH)", "Front 3way + Rear + FC\n+ SubW(10CH)"},
    {"SetOutputModeDlg", "前主动三分频+后全频+前中置\n+左右超低(11CH)",
     "Front 3way + Rear + FC\n+ L&R-SubW(11CH)"},
    {"SetOutputModeDlg", "前主动三分频+后全频+超低(9CH)", "Front 3way + Rear + SubW(9CH)"},
    {"SetOutputModeDlg", "前主动三分频+后全频\n+左右超低(10CH)", "Front 3way + Rear + \nL&R-SubW(10CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动三分频+前\n中置高+前中置+左右超低(16CH)",
     "Front 3way + Rear 3way +\nFC + RC + L&R-SubW(16CH)"},
    {"SetOutputModeDlg", "四声道全频+前中置(5CH)", "Four-CH + FC(5CH)"},
    {"SetOutputModeDlg", "四声道全频+前中置\n+左右超低(7CH)", "Four-CH + FC + \nL&R-SubW(7CH)"},
    {"SetOutputModeDlg", "前主动二分频+后主动二分频+\n前中置+后中置+左右超低(12CH)",
     "Front 2way + Rear 2way + \nFC + RC + L&R-SubW(12CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动二分频+\n前中置+后中置+左右超低(14CH)",
     "Front 3way + Rear 2way + FC\n+ RC + L&R-SubW(14CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动三分频+\n前中置+后中置+左右超低(16CH)",
     "Front 3way + Rear 3way +\nFC + RC + L&R-SubW(16CH)"},
    {"SetOutputModeDlg", "前主动三分频+后主动二分频+左右\n环绕+前中置+后中置+左右超低(16CH)",
     "Front 3way+Rear 2way+L&R-Sur\n+ FC + RC + L&R-SubW(16CH)"},
    // SetupSequence
    {"SetupSequence", "数据已加密!", "The data is locked!"},
    // SignalGenDlg
    {"SignalGenDlg", "信号发生器", "Signal generator"},
    {"SignalGenDlg", "信号发生器选择", "Signal selection"},
    {"SignalGenDlg", "关", "OFF"},
    {"SignalGenDlg", "粉红噪音", "Pink noise"},
    {"SignalGenDlg", "白噪音", "White noise"},
    {"SignalGenDlg", "正弦波", "Sinusoid"},
    {"SignalGenDlg", "音量", "Volume"},
    {"SignalGenDlg", "正弦波频率", "Sine wave Freq."},
    {"SignalGenDlg", "输出信号选择", "Output signal selection"},
    // SPK_Button
    {"SPK_Button", "喇叭", "Horn"},
    // UpgradeDlg
    {"UpgradeDlg", "固件更新", "Firmware update"},
    {"UpgradeDlg", "请选择固件文件", "Please select the firmware file"},
    {"UpgradeDlg", "取消", "Cancel"},
    {"UpgradeDlg", "更新", "Update"},
    {"UpgradeDlg", "更新固件错误!", "Update firmware error!"},
    {"UpgradeDlg", "没有连接可以打开！", "No connection can be opened!"},
    // UpgradeProcessDlg
    {"UpgradeProcessDlg", "固件升级中，请勿关闭", "Do not close during firmware upgrade"},
    {"UpgradeProcessDlg", "固件升级中，请勿关闭！", "Do not close during firmware upgrade!"},
    {"UpgradeProcessDlg", "固件升级中，当前进度：%1", "Firmware is being updated : %1"},
    {"UpgradeProcessDlg", "固件更新完成！", "Firmware update completed"},
    // Zentor
    {"Zentor", "文件(F)", "File (F)"},
    {"Zentor", "选项", "Option"},
    {"Zentor", "加密", "Lock"},
    {"Zentor", "解密", "Unlock"},
    {"Zentor", "最大化", "Maximize"},
    {"Zentor", "还原", "Restore"},
    {"Zentor", "未找到设备！", "No devices found!"},
    {"Zentor", "固件更新失败", "Firmware update failed"},
    {"Zentor", "USB连接已断开！", "USB disconnected!"},
    {"Zentor", "固件更新完成！", "Firmware update completed"},
    {"Zentor", "光纤", "Optical"},
    {"Zentor", "同轴", "Coaxial"},
    {"Zentor", "蓝牙", "Bluetooth"},
    {"Zentor", "双击切换主音源", "Double click to switch the main source"},
    {"Zentor", "数据已加密", "Data is locked"},
    {"Zentor", "自定义", "Custom"},
    {"Zentor", "复制(Ctrl+C)", "Copy (Ctrl+C)"},
    {"Zentor", "粘贴(Ctrl+V)", "Paste (Ctrl+V)"},
    {"Zentor", "联调设置", "Link setting"},
    {"Zentor", "混音混频", "Mixer"},
    {"Zentor", "数据已加密!", "The data is locked!"},
};

// Makes a text fit to stand between XML tags, for the entries that are printed for pasting. The
// parameter is a copy, so the replacing leaves the caller's string as it was.
QString Escaped(QString s)
{
    // The ampersand has to go first. Replaced last, it would also catch the ampersands that the
    // other two steps bring in: "<" would become "&lt;" and then "&amp;lt;". In this order "M&T"
    // gives "M&amp;T" and "<" gives "&lt;".
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

} // namespace

// The tests look at the translations from four sides: whether the sources have texts without
// English, whether the English is worded as in the table, whether the .ts names a key twice, and
// whether a running window shows the text of its own context. Each test loads or reads what it
// needs for itself, so they can be run singly and in any order.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once, ahead of the tests, three of which load the .qm from the ":/"
    // resource path.
    void initTestCase() { InitUiResources(); }
    void everyTextHasEnglish();
    void englishAsGiven();
    void noTextTwiceInAContext();
    void mainWindowMaximiseTips();
};

// Has lupdate write a fresh .ts from the sources, reads it back with ReadTs() and looks up each
// key in the compiled .qm. What is missing is gathered over the whole run and reported together,
// so one run is enough to bring the .ts up to date. The test needs the lupdate program of the Qt
// installation and fails, rather than skips, without it.
void TestTranslations::everyTextHasEnglish()
{
    // QFINDTESTDATA searches from the folder of this source file among other places, so the test
    // doesn't depend on the directory it is started in. It gives an empty string when the file
    // isn't found.
    const QString tsFile = QFINDTESTDATA("../../resources/translations/QT_English.ts");
    QVERIFY2(!tsFile.isEmpty(), "QT_English.ts not found");
    // The .ts lies two folders below the top of the source tree, in resources/translations, so two
    // steps up from its folder lead to the place where the SourceFolders are.
    const QDir root(QFileInfo(tsFile).absolutePath() + "/../..");

    // Taken from the Qt that the test runs with, not from the search path, where the lupdate of
    // another Qt might come first.
    const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lupdate";
    QVERIFY2(QFileInfo(lupdate).isExecutable(), qPrintable("lupdate is needed: " + lupdate));
    // The folder and the scan in it are deleted when tmp goes out of scope, which is at the end of
    // this test, after the file has been read.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // lupdate merges its findings into a .ts that already exists. A new file therefore holds just
    // what the sources contain now, and the .ts under resources is not touched by the test.
    const QString scanned = tmp.filePath("scan.ts");
    // File positions are left out of the scan; ReadTs() has no use for them.
    QStringList args{"-silent", "-locations", "none", "-no-obsolete"};
    // A folder that isn't there is left out of the call, so lupdate isn't handed a path it can't
    // open. This also means that a source folder that is renamed without a change to SourceFolders
    // drops out of the check without a failure. The paths are absolute, as root is.
    for (const QString &folder : SourceFolders)
        if (root.exists(folder)) args << root.filePath(folder);
    // lupdate takes the names after -ts as output files, so the folders to scan have to be in the
    // list before it.
    args << "-ts" << scanned;
    QProcess proc;
    proc.start(lupdate, args);
    // Gives lupdate up to two minutes. The result is false both when the time runs out and when
    // the program could not be started, so the exit code below is read only after a real end of
    // the process.
    QVERIFY(proc.waitForFinished(120000));
    // What lupdate wrote to its error output becomes the failure message, since the exit code
    // alone would not tell the cause.
    QVERIFY2(proc.exitCode() == 0, proc.readAllStandardError().constData());

    QString error;
    const QList<Text> texts = ReadTs(scanned, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this check a scan that found nothing would leave the loop below with nothing to look
    // up, and the test would pass without having tested a single text.
    QVERIFY2(!texts.isEmpty(), "lupdate found no texts");

    // The translator is asked directly and not installed in the application, so the lookup sees
    // this one .qm and nothing else, and the texts of the other tests are unaffected.
    QTranslator english;
    // This is the compiled file, so a change to the .ts counts here only after the .qm has been
    // built again from it.
    QVERIFY(english.load(":/Language/QT_English.qm"));
    QStringList missing;
    // Holds the same texts as missing, but in the form of .ts entries. The map keeps its keys
    // sorted, so the printed contexts come in the order of their names and the texts of one
    // context stay together, in the order of the scan.
    QMap<QString, QStringList> entries; // by context, ready to paste
    for (const Text &t : texts) {
        // The pointers from constData() point into temporary byte arrays. These live until the end
        // of the full statement, so the call has to stay one statement; pointers kept in variables
        // of their own would be left dangling. A text without a disambiguation passes a null
        // pointer. For one that has it, QTranslator also tries the entry without the
        // disambiguation when the exact key isn't found.
        const QString translated =
            english.translate(t.context.toUtf8().constData(), t.source.toUtf8().constData(),
                              t.comment.isEmpty() ? nullptr : t.comment.toUtf8().constData());
        // translate() answers with an empty string when the .qm has nothing for the key, so no
        // separate test for the presence of the entry is needed.
        if (translated.isEmpty()) {
            missing << t.context + ": " + t.source;
            // Source and comment go through Escaped() because lupdate's file was decoded while it
            // was read; put back unescaped, a "&" or "<" would break the .ts it is pasted into.
            // The entry keeps the original line breaks, which are part of the key.
            QString entry = "    <message>\n        <source>" + Escaped(t.source) + "</source>\n";
            if (!t.comment.isEmpty()) entry += "        <comment>" + Escaped(t.comment) + "</comment>\n";
            // The word ENGLISH has to be overwritten with the real text. Pasted as it stands, it
            // would be a non-empty translation and this test would accept it.
            entries[t.context] << entry + "        <translation>ENGLISH</translation>\n    </message>";
        }
    }
    // The list is printed before the check below, because QVERIFY2 leaves the function when it
    // fails.
    if (!missing.isEmpty()) {
        QString paste;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            paste +=
                "<context>\n    <name>" + it.key() + "</name>\n" + it.value().join('\n') + "\n</context>\n";
        // noquote() matters here: by default QDebug puts strings in quotes and escapes line breaks
        // and characters outside ASCII, and the Chinese sources could then not be pasted. The
        // message points to merging because the paste always brings a <context> of its own, even
        // where the .ts already has one of that name.
        qWarning().noquote() << "Texts without a finished English translation; add to QT_English.ts "
                                "(merge into an existing <context> of the same name):\n" +
                                    paste;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QString("%1 texts lack English").arg(missing.size())));
}

// Looks up each row of the table in the .qm and gathers the differences, so one run lists them
// all. The lookup passes no disambiguation, so a row stands for the plain entry of its source
// text.
void TestTranslations::englishAsGiven()
{
    QTranslator english;
    QVERIFY(english.load(":/Language/QT_English.qm"));
    QStringList wrong;
    for (const Given &g : GivenEnglish) {
        // An entry that is missing gives an empty string, which differs from the wording in the
        // table and is reported as reading "".
        const QString got = english.translate(g.context, g.source);
        // The wording is decoded as UTF-8 because it isn't limited to ASCII, as the dots in a
        // PrintForm row show. The message is filled by one arg() call with four strings, which
        // sets them in a single pass. With chained calls the "%1" that belongs to the
        // UpgradeProcessDlg texts themselves would be taken for a place to fill, and the message
        // would come out garbled.
        if (got != QString::fromUtf8(g.english))
            wrong << QString("%1: %2 reads \"%3\", not \"%4\"")
                         .arg(g.context, QString::fromUtf8(g.source), got, QString::fromUtf8(g.english));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join("\n")));
}

// Checks the .ts and not the .qm, since a lookup in the .qm gives one answer and doesn't show that
// the key stood there twice. With two entries for a key, a change made to one of them could have
// no effect on what the program shows.
void TestTranslations::noTextTwiceInAContext()
{
    // If the file isn't found the path is empty, ReadTs() can't open it and the check of error
    // below fails the test.
    const QString tsFile = QFINDTESTDATA("../../resources/translations/QT_English.ts");
    QString error;
    const QList<Text> texts = ReadTs(tsFile, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QSet<QString> seen;
    QStringList twice;
    for (const Text &t : texts) {
        // A disambiguation makes a key of its own, so the same source may stand in one context
        // both with and without a comment, or with two different ones. The same source in two
        // contexts is no repetition either: "关于" belongs to AboutDlg and to OptionsMenuBtn.
        const QString key = t.context + ": " + t.source + (t.comment.isEmpty() ? "" : " / " + t.comment);
        // The test for an earlier one has to come before the insertion, or each text would find
        // itself. A key that stands in the file three times is listed twice.
        if (seen.contains(key)) twice << key;
        seen.insert(key);
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(", ")));
}

// Follows the tooltips through running windows. The sources "最大化" and "还原" have English in two
// contexts that differ, "Maximize" and "Restore" in Zentor but "maximize" and "reduction" in
// FramelessFrame, so the tip shows which context a window took its text from.
void TestTranslations::mainWindowMaximiseTips()
{
    QTranslator english;
    QVERIFY(english.load(":/Language/QT_English.qm"));
    // Installed before the windows are built, because a text is translated at the moment tr() is
    // called; one set while a window is constructed would otherwise be in the source language. The
    // application takes no ownership of the translator, which is a local object here.
    QCoreApplication::installTranslator(&english);
    LoadDefaultTheme();
    InitDefaultData();
    // Both flags are set after InitDefaultData(), so that they hold when the window is built,
    // whatever the defaults write.
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    Zentor w;
    // The button is found by its object name, and the result is null if that name changes. The
    // check below then ends the test before the pointer is used.
    auto *max = w.findChild<QAbstractButton *>("btnMenu_Max");
    QVERIFY(max);
    // click() runs the connected handlers before it returns, so the tip can be read at once. The
    // tip names what the next click will do: after the first it offers "Restore", and after the
    // second, with the window back as it was, "Maximize".
    max->click();
    QCOMPARE(max->toolTip(), QString("Restore"));
    max->click();
    QCOMPARE(max->toolTip(), QString("Maximize"));
    // The dialogs keep their own wording.
    InputEQDlg eq;
    // The dialog's button has a different object name from the main window's. The expected
    // "reduction" is the wording the table gives for "还原" under FramelessFrame, so a change that
    // made the two windows share one context would fail here or above.
    auto *eqMax = eq.findChild<QAbstractButton *>("QBtn_Max_Window");
    QVERIFY(eqMax);
    eqMax->click();
    QCOMPARE(eqMax->toolTip(), QString("reduction"));
    // Takes the English out again before the local translator ends, so that it doesn't stay in
    // force for what runs after this test.
    QCoreApplication::removeTranslator(&english);
}

// Creates the application object, runs the tests of the class and returns the number of failures.
// The include below brings in the meta-object code, which a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
