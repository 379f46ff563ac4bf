#pragma once
// The preview window: the pages of a preview file (PDF, also the stored previews of the letter
// history), page by page, with zoom, printing and saving a copy.

#include <QDialog>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
namespace Poppler { class Document; }

namespace druck {

class Vorschaufenster : public QDialog {
    Q_OBJECT
public:
    explicit Vorschaufenster(const QString& datei, QWidget* eltern = nullptr);
    ~Vorschaufenster() override;

    bool geladen() const;
    int seitenzahl() const;
    int seite() const { return m_seite; }
    void zeigeSeite(int seite);   // 0-based
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    QToolButton* ErsteSeite = nullptr;
    QToolButton* SeiteZurueck = nullptr;
    QToolButton* SeiteVor = nullptr;
    QToolButton* LetzteSeite = nullptr;
    QToolButton* Vergroessern = nullptr;
    QToolButton* Verkleinern = nullptr;
    QToolButton* Drucken = nullptr;
    QToolButton* Speichern = nullptr;
    QLabel* Seitenanzeige = nullptr;
    QLabel* Bild = nullptr;

private:
    void drucken();
    void speichern();
    QString m_datei;
    QByteArray m_inhalt;
    std::unique_ptr<Poppler::Document> m_dok;
    QScrollArea* m_flaeche = nullptr;
    int m_seite = 0;
    double m_zoom = 1.0;
};

}  // namespace druck
