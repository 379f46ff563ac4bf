#pragma once
// Another workstation: this test executable started again to run one test (the helper) with a
// task in its environment. The helper reads its task with ZweiterProzess::auftrag(), says
// "bereit" when it is ready, and reads lines from its input for what to do next.
#include <QByteArray>
#include <QProcess>
#include <QString>

class ZweiterProzess {
public:
    // test: the helper's full gtest name ("Suite.Name"). Waits for "bereit".
    ZweiterProzess(const QString& test, const QString& auftrag);
    ~ZweiterProzess();
    ZweiterProzess(const ZweiterProzess&) = delete;
    ZweiterProzess& operator=(const ZweiterProzess&) = delete;

    bool bereit() const { return m_bereit; }
    // What the helper has said up to "bereit".
    QByteArray bisher() const { return m_ausgabe; }
    void senden(const QByteArray& zeile);
    // Waits for the helper to end; its whole output.
    QByteArray abwarten(int ms = 120000);
    void toeten();

    // In the helper: its task; empty in the test run itself.
    static QString auftrag();
    // In the helper: tells the test it is ready and waits for the next line of input.
    static QString bereitMeldenUndWarten();

private:
    QProcess m_p;
    QByteArray m_ausgabe;
    bool m_bereit = false;
};
