// The File menu of the main window: load and save a single preset (*.jssh) or
// all presets (*.jsah), and the installation sheet. It owns the file reader and
// writer, remembers the last folder, names the live tuning after the file while
// a processor is connected and raises the flags that send a loaded tuning.
#pragma once

#include "core/JsonPresetFile.h"

#include <QPushButton>
#include <functional>

class QMenu;
class QAction;

class AskLoop;

class PresetFileBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit PresetFileBtn(QWidget *parent = nullptr);

    void Retranslate();
    void setAllPresetActionsDisabled(bool disabled);
    void SetNameFromFile(const QString &path, bool allPresets);

    // Stands in for the file dialogs (tests): open = true for an open dialog.
    // Answers the chosen path, empty when cancelled.
    using FileDialogFn = std::function<QString(bool open, const QString &caption, const QString &dir,
                                               const QString &filter, const QString &suffix)>;
    static FileDialogFn FileDialog;

    QString lastDirectory() const { return lastDir; }
    QString pendingPath() const { return pending; }
    QAction *loadAllAction() const { return actLoadAll; }
    QAction *saveAllAction() const { return actSaveAll; }

signals:
    void updateControls(bool refreshOnly);
    void openCFP_Dlg();

public slots:
    void OnOpenSiglePreset();
    void OnSaveSiglePreset();
    void OnOpenAllPreset();
    void OnSaveAllPreset();
    void SaveAllPresetFile();
    // The link the save was asked of ended: the request goes with it. True
    // when one was pending.
    bool DropPendingSave();
    // A save of all presets waits for them to arrive.
    bool savePending() const { return !pending.isEmpty(); }
    void ShowSaveAllFailed();

public:
    // What an entry of the menu does, run once the menu's loop has returned.
    void Choose(QAction *a);

private slots:
    void popupmenu();
    void On_Open_ConfigPrint_Dlg();

private:
    void InitMenu();
    void CheckStartDir();
    // Runs the file dialog as ask's loop (or the tests' stand-in) and hands
    // the path chosen to apply, only while the world it was asked in holds.
    void AskPath(AskLoop &ask, bool open, const QString &caption, const QString &filter,
                 const QString &suffix, const std::function<void(const QString &)> &apply);
    void OpenFile(bool single);
    void LoadFile(const QString &path, bool single);
    void SaveFile(const QString &path);

    QString pending;
    const QString settingsKey = QStringLiteral("Preset_Path");
    QString lastDir;
    QMenu *menu = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actSaveAll = nullptr;
    QAction *actLoad = nullptr;
    QAction *actLoadAll = nullptr;
    QAction *actPrint = nullptr;
    JsonPresetFile file;
};
