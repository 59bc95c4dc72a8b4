#include "shell/SetLanguage.h"

#include "core/SharedState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

SetLanguage *SetLanguage::instance()
{
    // Lives until the program ends: windows keep their connections to it.
    static SetLanguage *single = new SetLanguage;
    return single;
}

SetLanguage::SetLanguage() : QObject(nullptr), translator(new QTranslator(this)) {}

void SetLanguage::setLanguage(int32_t type)
{
    // The windows read the language from LangType as they retranslate (fonts
    // and pictures follow it): it changes with the translation, whoever asks.
    LangType = type;
    if (type == current) return;
    if (type == 1) {
        QCoreApplication::removeTranslator(translator);
        if (!translator->load(":/Language/QT_English.qm")) return;
        QCoreApplication::installTranslator(translator);
    } else {
        QCoreApplication::removeTranslator(translator);
        // Drop the loaded translation too: it points into the resource data.
        delete translator;
        translator = new QTranslator(this);
    }
    // The toolkit posts the language-change events; deliver them now so that
    // every window has re-read its texts before the signal's listeners run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    current = type;
    emit LanguageChaned();
}
