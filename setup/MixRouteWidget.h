// One output column of the mixer: its 24 cells in source-row order. Rows 6
// and 7 carry no source; they exist, hidden and disabled, so that cell r is
// always row r.
#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>

class MixControl;

class MixRouteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MixRouteWidget(QWidget *parent = nullptr);

    void SetRoute(int mRoute);
    // Reloads the cells and enables those that may be edited, the others not.
    void UpdateCtrls();
    // The same from what the caller read under one hold of the model lock.
    void ShowModel(const uint8_t *levels, const QList<int> &activeIn, bool outActive, int mainSource);
    // Only the levels (the sources and the layout did not change).
    void ShowLevels(const uint8_t *levels);
    // Per cell: its vertical centre in the column minus 11.
    QList<int> GetRowPosList() const;

    MixControl *cell(int row) const { return cells.value(row); }
    int route() const { return outIndex; }

private:
    QList<MixControl *> cells;
    int outIndex = -1;
};
