// The one place that installs or removes the English translation. Windows
// re-read their texts on the toolkit's language-change event or on
// LanguageChaned(), which follows it.
#pragma once

#include <QObject>
#include <cstdint>

class QTranslator;

class SetLanguage : public QObject
{
    Q_OBJECT
public:
    static SetLanguage *instance();

    // 1 English; any other value is the built-in Chinese (stored as given).
    void setLanguage(int32_t type);
    int32_t currentLanguage() const { return current; }

signals:
    void LanguageChaned();

private:
    SetLanguage();

    QTranslator *translator;
    int32_t current = 0; // 0 none yet, 1 English, 2 Chinese
};
