#pragma once
// The engine's vocabulary: every value reaches it as text with one of these type codes, and every
// call answers with an integer that the callers test.

#include <QString>

namespace druck {

// Type codes of fields and variables.
enum : int {
    LL_TEXT = 0x10000000,
    LL_NUMERIC = 0x08000000,
    LL_BOOLEAN = 0x02000000,
    LL_DATE_OLE = 0x04000002,
    LL_RTF = 0x01000000,
    LL_DRAWING_HBITMAP = 0x20000004,
};

// Project kinds.
enum : int { LL_PROJECT_LABEL = 1, LL_PROJECT_LIST = 2, LL_PROJECT_CARD = 3 };

// Destinations (option 13).
enum : int { ZielAbfragen = 0, ZielDrucker = 1, ZielVorschau = 2, ZielExport = 8, ZielFax = 16 };

// Results with a meaning of their own; every other negative value is an error.
enum : int {
    LL_ERR_USER_ABORTED = -99,
    LL_WRN_REPEAT_DATA = -998,
    LL_ERR_NO_PROJECT = -22,
    LL_ERR_BAD_PROJECTFILE = -24,
    LL_ERR_PRINTING = -12,
    LL_ERR_NO_PRINTER = -11,
    LL_ERR_BAD_OBJECT = -4,
    LL_ERR_PARAMETER = -18,
    LL_ERR_NO_LISTOBJECT = -30,
};

// Print options read and set between the start and the end of a print.
enum : int {
    LL_PRNOPT_COPIES = 0,
    LL_PRNOPT_COPIES_SUPPORTED = 3,
    LL_PRNOPT_LASTPAGE = 6,
    LL_PRNOPT_PRINTDLG_DEST = 13,
};
// Print option string 2: the export format.
enum : int { LL_PRNOPTSTR_EXPORT = 2 };
// Option strings giving the project file extensions.
enum : int { LL_OPTIONSTR_LABEL_PRJEXT = 0, LL_OPTIONSTR_CARD_PRJEXT = 3, LL_OPTIONSTR_LIST_PRJEXT = 6 };

// Job options the callers set; 19 lets tables use variables, 21 turns CR LF into line breaks.
enum : int { LL_OPTION_ADDVARSTOFIELDS = 19, LL_OPTION_CONVERTCRLF = 21 };

// "LST", "CRD", "LBL".
QString projektEndung(int projektart);
// By the file's extension (any case): 1, 2, 3, or 0 for none of them.
int projektartVonDatei(const QString& datei);

// The line the about box shows for the report engine.
QString versionszeile();

}  // namespace druck
