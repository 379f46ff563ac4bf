#pragma once
// The editor of letter texts: a QTextEdit with font, size, bold, italic, underline and alignment,
// confirmed with "OK" or left with "Abbrechen". It reads and writes RTF.

#include <QDialog>

class QTextEdit;
class QFontComboBox;
class QDoubleSpinBox;
class QToolButton;
class QTextCharFormat;

namespace rtf {

class Editor : public QDialog {
    Q_OBJECT
public:
    explicit Editor(QWidget* eltern = nullptr);
    ~Editor() override;

    void setRtf(const QString& rtf);
    QString rtf() const;
    QTextEdit* textfeld() const { return m_text; }

private:
    void formatAnwenden(const QTextCharFormat& f);
    void anzeigeAbgleichen();

    QTextEdit* m_text;
    QFontComboBox* m_schrift;
    QDoubleSpinBox* m_groesse;
    QToolButton* m_fett;
    QToolButton* m_kursiv;
    QToolButton* m_unterstrichen;
    QToolButton* m_links;
    QToolButton* m_mitte;
    QToolButton* m_rechts;
    QToolButton* m_block;
};

// Runs the editor modally; true and the new text when the user confirmed.
bool bearbeiten(QWidget* eltern, const QString& titel, QString& rtf);

}  // namespace rtf
