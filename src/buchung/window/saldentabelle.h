#pragma once
// One of the booking window's two balance grids: the rows "Vorsaldo", "Buchung" and "Neusaldo"
// under a column of their names and the columns "Soll" and "Haben". "Haben" takes a fifth of
// the grid; every figure shows whole before that share and before the headings' room, the names
// keep the room of their texts, and the grid asks its window for the room of its figures, at least
// for that of a balance of six digits on both sides, beyond that for what its window can spare;
// only a figure the room beside the names cannot hold shows the cut mark, the booking's own amount
// before a balance. Its cells show no current cell and keep no room for a focus frame.
#include <QTableWidget>

namespace buchung {

class Saldentabelle : public QTableWidget {
    Q_OBJECT
public:
    // jahr: the heading of the names' column.
    Saldentabelle(const QString& jahr, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What column `spalte` needs to show its heading and each of its cells whole; with
    // `mitMuster` the amount columns at least a balance of six digits.
    int spaltenBedarf(int spalte, bool mitMuster = true) const;

    // What the figures need beyond the room of six digits on both sides (0 when they have it).
    int fehlenderRaum() const;
    // The room beyond six digits its window gives it: the grid's minimum grows by as much as
    // its figures need of it.
    void setZusatzraum(int pixel);
    // Where a large font leaves no room for six digits (knapp), the grid asks only for the room of
    // its names and headings; a figure the room cannot hold shows the cut mark.
    void setKnapp(bool knapp);
    // The least width it asks for, with or without the room of six digits.
    int mindestbreite(bool knapp) const;

signals:
    // The figures ask for another width.
    void bedarfGeaendert();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // What column `spalte` needs to show each of its cells whole, its heading aside; with
    // `rahmen` as a grid whose cells keep room for a focus frame.
    int zellenBedarf(int spalte, bool rahmen = false) const;
    void einpassen();
    void inhaltGeaendert();
    int grundbreite() const;   // six digits on both sides (or only names and headings), as the minimum
    int m_bedarf = 0;   // the width the columns asked the window for last
    int m_zusatz = 0;
    bool m_knapp = false;
};

} // namespace buchung
