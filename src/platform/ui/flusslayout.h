#pragma once
// A row of controls that goes on in a further row where its room ends: a group of options or a
// window's row of switches whose captions a large font makes wider than its window keeps every
// caption whole. A control given a stretch takes the room its row leaves; without one, a row
// left alone either keeps that room at its end or, spread, shares it out as a row of equals does.

#include <QHash>
#include <QLayout>
#include <QList>

namespace ui {

class Flusslayout : public QLayout {
public:
    explicit Flusslayout(QWidget* eltern = nullptr);
    ~Flusslayout() override;

    using QLayout::addWidget;
    void addWidget(QWidget* w, int dehnung);
    // A single row shares its room among its controls (as a group of options does).
    void setVerteilen(bool an) { m_verteilen = an; }
    // Asks for the room of all its controls in one row, as a row that never wraps does, until the
    // window has no such room to give.
    void setEineReihe(bool an);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;
    // As wide as its widest control (or, asked to, as all in one row), as high as one row.
    QSize minimumSize() const override;
    // All in one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    // Lays the controls out in `r` (or only measures), returning the height they take.
    int anordnen(const QRect& r, bool setzen) const;
    int abstandWaagrecht() const;
    int abstandSenkrecht() const;
    int breiteVon(const QLayoutItem* i, int raum) const;
    QList<QLayoutItem*> m_items;
    QHash<const QLayoutItem*, int> m_dehnung;
    bool m_verteilen = false;
    bool m_eineReihe = false;
};

} // namespace ui
