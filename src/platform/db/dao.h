#pragma once
// The constants of the object model, with the values the old data access objects gave them,
// so that numbers stored or compared by callers keep their meaning.

namespace db {

enum RecordsetTypeEnum : int {
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum RecordsetOptionEnum : int {
    dbDenyWrite = 1,
    dbDenyRead = 2,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbInconsistent = 16,
    dbConsistent = 32,
    dbSQLPassThrough = 64,
    dbFailOnError = 128,
    dbForwardOnly = 256,
    dbSeeChanges = 512,
};

// lockEdit of OpenRecordset (dbReadOnly = 4 is shared with the options).
enum LockTypeEnum : int {
    dbOptimisticValue = 1,
    dbPessimistic = 2,
    dbOptimistic = 3,
};

// Field.Type
enum DataTypeEnum : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field.Attributes
enum FieldAttributeEnum : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

// TableDef.Attributes (tested with AND 0x80000002 for system tables)
enum TableDefAttributeEnum : unsigned int {
    dbHiddenObject = 1,
    dbSystemObject = 0x80000002u,
};

// Recordset.EditMode
enum EditModeEnum : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// Idle
enum IdleEnum : int {
    dbFreeLocks = 1,
};

// CompactDatabase options
enum DatabaseTypeEnum : int {
    dbVersion30 = 32,
    dbEncrypt = 2,
    dbDecrypt = 4,
};

} // namespace db
