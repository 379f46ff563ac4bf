#pragma once
// Multi-column combo, list and grid drop-down, all over the grid's columns and row sources.

#include "platform/ui/gebunden.h"
#include "platform/ui/tdbgrid.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace ui {

class Data;

// A list of rows with columns: the row chosen gives BoundText (the bound column) and Text (the
// list field).
class TDBList : public TDBGrid, public Gebunden {
    Q_OBJECT
public:
    explicit TDBList(QWidget* parent = nullptr);
    QString TypeName() const override { return QStringLiteral("TDBList"); }
    QString ListField;
    QString BoundColumn;
    QString Text() const;
    QVariant BoundText() const;
    void setBoundText(const QVariant& wert);
    QVariant gebundenerWert() const override { return BoundText(); }
    void gebundenenWertSetzen(const QVariant& wert) override;
signals:
    void ItemChange();
};

// The drop-down of a grid column: opens under the grid's current cell; the chosen row's list
// field goes into the cell.
class TDBDropDown : public TDBGrid {
    Q_OBJECT
public:
    explicit TDBDropDown(QWidget* parent = nullptr);
    QString TypeName() const override { return QStringLiteral("TDBDropDown"); }
    QString ListField;
    QString DataField;
    // Opens under the current cell of `grid`; closes by Close() or a choice.
    void Open(TDBGrid* grid);
    void Close();
    bool IsOpen() const { return isVisible(); }
signals:
    void DropDownOpen();
    void DropDownClose();
    void RowChange();
private:
    void uebernehmen();
    TDBGrid* m_ziel = nullptr;
};

class TDBCombo : public QWidget, public Gebunden, public Layoutfaehig {
    Q_OBJECT
public:
    explicit TDBCombo(QWidget* parent = nullptr);
    ~TDBCombo() override;
    QString TypeName() const { return QStringLiteral("TDBCombo"); }

    // Rows: a data control's recordset, an array object or any row source.
    void setRowSource(Data* data);
    void setArray(XArrayDB* array);
    void setDatenquelle(std::shared_ptr<Zeilenquelle> q);
    TDBGrid* liste() const { return m_liste; }
    // Unbound list of texts (one column).
    void AddItem(const QString& text);
    void RemoveAll();
    int ListCount() const;
    int ListIndex() const;             // -1 none
    void setListIndex(int i);

    ui::Columns Columns() { return m_liste->Columns(); }
    ui::Styles& Styles() { return m_liste->Styles(); }
    void HoldFields() { m_liste->HoldFields(); }
    void ReBind();
    void Refresh() { m_liste->Refresh(); }
    void ClearFields() { m_liste->ClearFields(); }

    QString ListField;
    QString BoundColumn;
    bool LimitToList = false;
    // Typed text is completed from the first row that begins with it, the completed tail
    // selected; a key that takes away (Backspace, Delete, Ctrl+X, undo) completes nothing.
    bool AutoCompletion = true;
    int MaxDropDownItems = 8;
    double DropdownWidth = 0;          // twips; 0 = the combo's width
    QColor EditBackColor() const;
    void setEditBackColor(const QColor& c);
    // Enter moves on to the next field.
    bool EnterAlsTab = true;
    QString Tag;

    QString Text() const { return m_edit->text(); }
    // The text names the value: the row it names (the current row first, where rows share a
    // text), else none (limited to the list) or the text itself. ItemChange when the row changes,
    // Change always. Not limited to its list, the combo shows the text as set: only a row of that
    // very text is named by it.
    void setText(const QString& t);
    // At every moment what the text names: a typed text naming no row of a combo limited to its
    // list leaves it empty. ItemChange for a row reached by typing comes when the field is left
    // or taken over (uebernehmen), never at each keystroke.
    QVariant BoundText() const { return m_bound; }
    // Chooses the row whose bound column holds the value; raises ItemChange also when set by
    // the program. Not limited to its list, only a row of the value in its very case.
    void setBoundText(const QVariant& wert);
    // A command that reads the field without leaving it (a save by a key): the row the typing
    // reached is announced by ItemChange as leaving would, and the text stays as typed.
    void uebernehmen();
    QVariant Bookmark() const { return m_bookmark; }
    void setBookmark(const QVariant& bm);
    // The start of the selection, else the cursor (after a completion: the end of the typed part).
    int SelStart() const { return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition(); }
    void setSelStart(int i) { m_edit->setCursorPosition(i); }
    int SelLength() const { return m_edit->selectedText().size(); }
    void setSelLength(int n) { m_edit->setSelection(m_edit->cursorPosition(), n); }
    QLineEdit* editFeld() const { return m_edit; }

    bool IsOpen() const;
    void OpenCombo();
    void CloseCombo();
    void PostMsg(int n);

    QString LayoutFileName() const override { return m_liste->LayoutFileName(); }
    void setLayoutFileName(const QString& f) { m_liste->setLayoutFileName(f); }
    QString LayoutName() const override { return m_liste->LayoutName(); }
    void setLayoutName(const QString& n) { m_liste->setLayoutName(n); }
    ui::Layouts Layouts() { return ui::Layouts(this); }
    bool LoadLayout() { return m_liste->LoadLayout(); }
    QJsonObject layoutSchreiben() const override { return m_liste->layoutSchreiben(); }
    void layoutLesen(const QJsonObject& l) override { m_liste->layoutLesen(l); }

    QVariant gebundenerWert() const override { return m_bound; }
    void gebundenenWertSetzen(const QVariant& wert) override;

signals:
    void ItemChange();
    void Change();
    void NotInList(const QString& NewEntry, int& Response);
    void Close();
    void HeadClick(int ColIndex);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();
    void MouseUp(int Button, int Shift, float X, float Y);
    void DblClick();
    void PostEvent(int MsgId);
    void ColMove(int Position, int& Cancel);
    void ColResize(int ColIndex, int& Cancel);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The first row whose field holds the value (or begins with it); `bevorzugt`'s row in its place
    // where both show one text.
    qint64 zeileMit(const QString& feld, const QVariant& wert, bool anfang, const QVariant& bevorzugt = QVariant()) const;
    QString listenText(qint64 zeile) const;
    QVariant gebundenVon(qint64 zeile) const;
    void zeileWaehlen(qint64 zeile, bool durchNutzer);
    void verlassen();
    void aufNutzerEingabe(const QString& t);
    // The shown columns in view of the open list that nobody gave a width made as wide as their
    // texts need; answers the pixels by which the list falls short of holding them.
    int geschnitteneSpaltenVerbreitern();
    bool gemeldet() const;
    void melden();
    QLineEdit* m_edit;
    QToolButton* m_knopf;
    std::unique_ptr<XArrayDB> m_eintraege;
    TDBGrid* m_liste;
    QVariant m_bound, m_bookmark;
    // The value last announced by ItemChange (or set without it): typing moves away from it
    // silently, leaving announces the difference.
    QVariant m_gemeldetBound, m_gemeldetBookmark;
    bool m_getippt = false;   // the text was typed since the value was set: leaving settles it
    bool m_ausListe = false;  // the focus comes back from the combo's own list
    // What the edit under way does to the text: only one that adds to it is completed. A key or
    // an input method tells; an edit without one (the edit's menu) is judged by its text.
    enum class Bearbeitung { unbekannt, hinzu, weg };
    Bearbeitung m_bearbeitung = Bearbeitung::unbekannt;
    QString m_vorher;          // the text before the edit under way
    QString m_ergaenztAus;     // the typed part of the completion shown
    bool ergaenzungGezeigt() const;
};

} // namespace ui
