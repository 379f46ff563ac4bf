#pragma once
// A page of inputs that may be taller than its room: at a large font on a small screen it scrolls
// up and down (never sideways), keeping every input at its full width, and brings the input that
// gets the focus into view. Where the page fits its room it shows as the page alone.

#include <QScrollArea>

namespace ui {

class Seitenflaeche : public QScrollArea {
public:
    Seitenflaeche(QWidget* seite, QWidget* eltern = nullptr);
    // As wide as the page needs beside a scroll bar, as high as a few lines.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void einpassen();
    bool m_passt = false;
};

} // namespace ui
