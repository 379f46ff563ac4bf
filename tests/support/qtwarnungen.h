#pragma once
// Collects Qt's warnings about item views and their editors while in scope: such a warning means an
// editor's text went to a view that did not own it.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class EditorWarnungen {
public:
    EditorWarnungen() { s_vorher = qInstallMessageHandler(&EditorWarnungen::melden); s_aktiv = this; }
    ~EditorWarnungen()
    {
        qInstallMessageHandler(s_vorher);
        s_aktiv = nullptr;
    }
    EditorWarnungen(const EditorWarnungen&) = delete;
    EditorWarnungen& operator=(const EditorWarnungen&) = delete;
    const QStringList& texte() const { return m_texte; }

private:
    static void melden(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
    {
        if (s_aktiv && text.contains(QLatin1String("editor that does not belong to this view"))) s_aktiv->m_texte << text;
        if (s_vorher) s_vorher(typ, kontext, text);
    }
    QStringList m_texte;
    static inline QtMessageHandler s_vorher = nullptr;
    static inline EditorWarnungen* s_aktiv = nullptr;
};
