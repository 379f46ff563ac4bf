#!/usr/bin/env python3
"""Writes 30_briefe.sql beside itself: the sample client's letter templates and dunning texts.

The texts are kept here as paragraphs of marked-up runs and written as the program's RTF writer
writes them: 7-bit, umlauts as \\'xx, every placeholder "[Table.Field]" inside one run.
Run it after a change and commit the script:  python3 data/beispiel/briefe.py
"""
import os
import re

HIER = os.path.dirname(os.path.abspath(__file__))


def maskieren(text):
    aus = []
    for c in text:
        o = ord(c)
        if c in '\\{}':
            aus.append('\\' + c)
        elif c == '\t':
            aus.append('\\tab ')
        elif o < 0x7F:
            aus.append(c)
        else:
            try:
                b = c.encode('cp1252')
                aus.append("\\'%02x" % b[0])
            except UnicodeEncodeError:
                n = o if o < 0x8000 else o - 0x10000
                aus.append('\\u%d?' % n)
    return ''.join(aus)


def lauf(text):
    """'**fett**', '//kursiv//', '__unterstrichen__' and '@@14@@' (a size in points) mark runs."""
    teile = re.split(r'(\*\*.*?\*\*|//.*?//|__.*?__|@@\d+@@.*?@@)', text)
    aus = []
    for t in teile:
        if not t:
            continue
        fmt = ''
        if t.startswith('**'):
            fmt, t = '\\b', t[2:-2]
        elif t.startswith('//'):
            fmt, t = '\\i', t[2:-2]
        elif t.startswith('__'):
            fmt, t = '\\ul', t[2:-2]
        elif t.startswith('@@'):
            m = re.match(r'@@(\d+)@@(.*)@@$', t)
            fmt, t = '\\fs%d\\b' % (int(m.group(1)) * 2), m.group(2)
        aus.append('\\plain\\f0' + fmt + ' ' + maskieren(t))
    return ''.join(aus)


def rtf(absaetze):
    """Paragraphs: text, or (alignment 'r'/'c'/'j', text), or ('t', tab stops in twips, text)."""
    zeilen = ['{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}', '\\uc1']
    for a in absaetze:
        kopf = '\\pard'
        if isinstance(a, tuple):
            if a[0] == 't':
                kopf += ''.join('\\tx%d' % t for t in a[1])
                a = a[2]
            else:
                kopf += {'r': '\\qr', 'c': '\\qc', 'j': '\\qj'}[a[0]]
                a = a[1]
        zeilen.append(kopf + (lauf(a) if a else '') + '\\par')
    return '\r\n'.join(zeilen) + '}'


# Every new client imports these texts: they end with the greeting, and the sender, the place and
# the phone numbers are the ones the report's letter head names, never the sample's own manager's.
VORLAGEN = [
    ('Einladung Eigentümerversammlung', 'Brief', 'Sommer', [
        '@@14@@Einladung zur ordentlichen Eigentümerversammlung@@',
        '**[Objekt.Suchname]**, [Objekt.Strasse], [Objekt.PLZ] [Objekt.Ort]',
        '',
        '[Personenkonten.Briefanrede]',
        '',
        ('j', 'hiermit laden wir Sie zur ordentlichen Eigentümerversammlung ein. Die Versammlung findet '
              'statt in: **[Objekt.Versammlungsort]**.'),
        '',
        '__Tagesordnung__',
        ('t', [567, 1134], '1.\tBericht des Verwalters über das Wirtschaftsjahr'),
        ('t', [567, 1134], '2.\tJahresabrechnung und Entlastung'),
        ('t', [567, 1134], '3.\tWirtschaftsplan und Erhaltungsrücklage'),
        ('t', [567, 1134], '4.\tVerschiedenes'),
        '',
        '//Bitte bringen Sie diese Einladung zur Versammlung mit. Sollten Sie verhindert sein, '
        'können Sie einer Person Ihres Vertrauens Vollmacht erteilen.//',
        '',
        'Mit freundlichen Grüßen',
    ]),
    ('Ankündigung Mieterhöhung', 'Brief', 'Sommer', [
        '**Mieterhöhung für die Wohnung [Wohnung.WohnungNr] ([Wohnung.Suchname])**',
        '',
        '[Personenkonten.Briefanrede]',
        '',
        ('j', 'die Nettokaltmiete Ihrer Wohnung mit **[Wohnung.Wohnflaeche] m²** Wohnfläche liegt unter der '
              'ortsüblichen Vergleichsmiete. Wir bitten Sie daher um Zustimmung zu einer Erhöhung auf '
              '[Wohnung.ErhoehungGeplant] € (//[Wohnung.ErhoehungArt]//).'),
        '',
        'Bitte senden Sie uns Ihre Zustimmung bis zum __[Wohnung.ErhoehungZustimmfrist]__ zurück.',
        '',
        'Mit freundlichen Grüßen',
    ]),
    ('Hausmeisterwechsel', 'Aushang', 'Sommer', [
        ('c', '@@16@@Mitteilung an alle Bewohner@@'),
        ('c', '[Objekt.Suchname]'),
        '',
        'Ab dem 1. Juli 2026 übernimmt **[Objekt.Hausmeister]** die Hausmeisterdienste in unserem Haus.',
        'Bei Störungen (Heizung, Aufzug, Treppenhausbeleuchtung) erreichen Sie ihn werktags von 8 bis 17 Uhr.',
        '',
        'Bei Fragen wenden Sie sich bitte an die Hausverwaltung.',
    ]),
]

MAHNUNGEN = {
    1: ('**Zahlungserinnerung**',
        ['sicher haben Sie in der Hektik des Alltags übersehen, dass die folgenden Beträge noch offen sind. '
         'Bitte überweisen Sie den offenen Betrag bis zum **<Zahlungsfrist>**.'],
        ['Sollten Sie die Zahlung inzwischen geleistet haben, betrachten Sie dieses Schreiben bitte als gegenstandslos.']),
    2: ('**2. Mahnung**',
        ['leider konnten wir auf unsere Zahlungserinnerung hin noch keinen Zahlungseingang feststellen. '
         'Wir bitten Sie dringend, die folgenden Beträge bis zum **<Zahlungsfrist>** zu begleichen.'],
        ['Für Rückfragen stehen wir Ihnen gern zur Verfügung.']),
    3: ('**3. Mahnung**',
        ['trotz zweimaliger Aufforderung sind die folgenden Beträge weiterhin offen. '
         'Wir setzen Ihnen hiermit eine letzte Frist bis zum **<Zahlungsfrist>**.'],
        ['Nach Ablauf der Frist werden wir ohne weitere Ankündigung gerichtliche Schritte einleiten.']),
    4: ('**Letzte Mahnung vor Klageerhebung**',
        ['da die folgenden Beträge trotz mehrfacher Mahnung nicht bezahlt wurden, kündigen wir hiermit die '
         'gerichtliche Geltendmachung an, falls bis zum **<Zahlungsfrist>** kein Zahlungseingang erfolgt.'],
        ['__Die Kosten des Verfahrens gehen zu Ihren Lasten.__']),
}


def q(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    zeilen = ['-- Sample letter templates and dunning texts: generated by briefe.py, do not edit by hand.']
    for name, kategorie, verfasser, absaetze in VORLAGEN:
        zeilen.append('INSERT INTO Briefvorlagen ([Suchname], [Kategorie], [Verfasser], [Text]) VALUES (%s, %s, %s, %s);'
                      % (q(name), q(kategorie), q(verfasser), q(rtf(absaetze))))
    for stufe in range(1, 5):
        titel, einleitung, nachspann = MAHNUNGEN[stufe]
        zeilen.append('INSERT INTO Briefvorlagen ([Suchname], [Kategorie], [Verfasser], [Text]) VALUES (%s, %s, %s, %s);'
                      % (q('EinleitungMahnstufe%d' % stufe), q('Mahnung'), q('Sommer'), q(rtf([titel, ''] + einleitung))))
        zeilen.append('INSERT INTO Briefvorlagen ([Suchname], [Kategorie], [Verfasser], [Text]) VALUES (%s, %s, %s, %s);'
                      % (q('NachspannMahnstufe%d' % stufe), q('Mahnung'), q('Sommer'),
                         q(rtf(nachspann + ['', 'Mit freundlichen Grüßen']))))
    # The dunning case: two persons already reminded, so the letters use the texts of their level.
    zeilen.append("UPDATE Personenkonten SET Mahnstufe = 2 WHERE OPKontoNr = '00008';")
    zeilen.append("UPDATE OPVorgang SET Mahnstufe = 2 WHERE OPKontoNr = '00008' AND Rest <> 0;")
    zeilen.append("UPDATE Personenkonten SET Mahnstufe = 1 WHERE OPKontoNr = '00015';")
    zeilen.append("UPDATE OPVorgang SET Mahnstufe = 1 WHERE OPKontoNr = '00015' AND Rest <> 0;")
    with open(os.path.join(HIER, '30_briefe.sql'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(zeilen) + '\n')


if __name__ == '__main__':
    main()
