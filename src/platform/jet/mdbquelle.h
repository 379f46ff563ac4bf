#pragma once
// The tables of a Jet file as libmdb reads them, without writing.
#include "platform/jet/jetkopie.h"

namespace jet {

class MdbQuelle : public Quelle {
public:
    // 3049 when libmdb does not take the file. `oeffnen`, when given, is the path libmdb opens
    // (the file held open by a descriptor); `pfad` names it in messages.
    explicit MdbQuelle(const QString& pfad, const QString& oeffnen = QString());
    ~MdbQuelle() override;
    MdbQuelle(const MdbQuelle&) = delete;
    MdbQuelle& operator=(const MdbQuelle&) = delete;

    QList<Tabelle> tabellen() override;
    void zeilen(const Tabelle& tabelle, const std::function<void(const QVariantList&)>& zeile) override;

private:
    QString m_pfad;
    void* m_mdb = nullptr;   // libmdb's handle (an unnamed struct, so not declared here)
};

// libmdb's text of a value (dates "yyyy-MM-dd HH:mm:ss", Yes/No "1"/"0") as the engine's value
// of the column's type; an empty text is Null.
QVariant wertAusText(int typ, const QByteArray& text);

} // namespace jet
