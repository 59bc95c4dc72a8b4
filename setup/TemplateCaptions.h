// Captions of the layout templates, in the contexts of the two pages that show them.
#pragma once

#include <QtGlobal>

// High-level input templates 0..22 (input-type page).
inline const char *const HiLevelCaptionSource[23] = {
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "自定义"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前声场立体声(2CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道全频(4CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道全频+超低(5CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道全频+左右超低(6CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后全频(6CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后全频\n+超低(7CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后全频\n+左右超低(8CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后全频+前中置\n+左右超低(9CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后全频+前中置\n+超低(8CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动二分频\n+前中置+超低(12CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动二分频\n+前中置+左右超低(13CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后全频+前中置\n+超低(10CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后全频+前中置\n+左右超低(11CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后全频+超低(9CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后全频\n+左右超低(10CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动三分频+前\n中置高+前中置+左右超低(16CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道全频+前中置(5CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道全频+前中置\n+左右超低(7CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动二分频+后主动二分频+\n前中置+后中置+左右超低(12CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动二分频+\n前中置+后中置+左右超低(14CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动三分频+\n前中置+后中置+左右超低(16CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "前主动三分频+后主动二分频+左右\n环绕+前中置+后中置+左右超低(16CH)"),
};

// AUX input templates 0..4 (input-type page).
inline const char *const AUXCaptionSource[5] = {
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "自定义"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "立体声(2CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "四声道(4CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "六声道(5.1CH)"),
    QT_TRANSLATE_NOOP("HiAUX_SelectDlg", "八声道(7.1CH)"),
};

// Output layouts 0..22: the same captions in the output page's context.
inline const char *const OutModeCaptionSource[23] = {
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "自定义"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前声场立体声(2CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "四声道全频(4CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "四声道全频+超低(5CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "四声道全频+左右超低(6CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后全频(6CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后全频\n+超低(7CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后全频\n+左右超低(8CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后全频+前中置\n+左右超低(9CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后全频+前中置\n+超低(8CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后主动二分频\n+前中置+超低(12CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后主动二分频\n+前中置+左右超低(13CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后全频+前中置\n+超低(10CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后全频+前中置\n+左右超低(11CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后全频+超低(9CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后全频\n+左右超低(10CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后主动三分频+前\n中置高+前中置+左右超低(16CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "四声道全频+前中置(5CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "四声道全频+前中置\n+左右超低(7CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动二分频+后主动二分频+\n前中置+后中置+左右超低(12CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后主动二分频+\n前中置+后中置+左右超低(14CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg", "前主动三分频+后主动三分频+\n前中置+后中置+左右超低(16CH)"),
    QT_TRANSLATE_NOOP("SetOutputModeDlg",
                      "前主动三分频+后主动二分频+左右\n环绕+前中置+后中置+左右超低(16CH)"),
};
