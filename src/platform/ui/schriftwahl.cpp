/*
 * Runs a modal font dialog that stays open while the chosen size lies outside a given range.
 * schriftWaehlen() opens it on the font passed in, and done() turns down OK until the size fits,
 * so a font that comes back is within the range.
 */
#include "platform/ui/schriftwahl.h"

#include "platform/meldung/meldung.h"
#include "platform/ui/fenstertasten.h"

#include <QFontDialog>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

class Schriftdialog : public QFontDialog {
public:
    Schriftdialog(const QFont& start, QWidget* owner, int kleinste, int groesste)
        : QFontDialog(start, owner), m_kleinste(kleinste), m_groesste(groesste)
    {
        // Only the dialog of our own can refuse a size and stay open.
        setOption(QFontDialog::DontUseNativeDialog);
    }

    void done(int r) override
    {
        if (r == QDialog::Accepted) {
            // Rounded as schriftWaehlen() rounds its answer: with a least size of 8, 7.5 passes as
            // 8 and 7.4 is refused. The base done() is what fills selectedFont(), so currentFont()
            // is asked here.
            const long punkte = std::lround(currentFont().pointSizeF());
            if (punkte < m_kleinste || punkte > m_groesste) {
                MsgBox(schriftgroesseMeldung(m_kleinste, m_groesste), vbExclamation);
                return;
            }
        }
        QFontDialog::done(r);
    }

private:
    int m_kleinste, m_groesste;
};

} // namespace

QString schriftgroesseMeldung(int kleinste, int groesste)
{
    return QStringLiteral("Die Schriftgröße muss zwischen %1 und %2 liegen!\r\rBitte wählen Sie eine andere Größe.").arg(kleinste).arg(groesste);
}

std::optional<std::pair<QString, int>> schriftWaehlen(QWidget* owner, const QString& name, int punkte, int kleinste, int groesste)
{
    QFont start(name);
    // Qt does not take a point size of 0 or less.
    start.setPointSize(std::max(punkte, 1));
    Schriftdialog wahl(start, owner, kleinste, groesste);
    eigeneZugriffstasten(&wahl);
    if (wahl.exec() != QDialog::Accepted) return std::nullopt;
    const QFont f = wahl.selectedFont();
    return std::make_pair(f.family(), int(std::lround(f.pointSizeF())));
}

} // namespace ui
