// For tests of code that talks to a response store: a store whose every operation does nothing
// and gives the neutral result (false, an empty text, no value, 0, an empty list). A test store
// derives from it and overrides only the operations its test watches.
#pragma once

#include "model/IDataConnection.h"

namespace ModelTest {

class NeutralDataConnection : public IDataConnection {
public:
    QString AddBlankRecord() override { return QString(); }
    bool AddRecord(const FieldDictionary&, const QString&, Questionnaire*) override { return false; }
    void CloseConnection() override { }
    bool CreateDatabase(Questionnaire&, const QString&) override { return false; }
    QString DataSource() override { return QString(); }
    bool DeleteRecord(const QString&) override { return false; }
    bool DoesTableExist(const QString&) override { return false; }
    CoreCollection DuplicateRecords() override { return CoreCollection(); }
    bool OpenConnection(const QString&) override { return false; }
    void FillGrid(GridStore&, Questionnaire*) override { }
    std::vector<double> GetFieldDataAsDoubleArray(const QString&) override { return {}; }
    std::optional<CoreCollection> GetFieldData(const QString&) override { return std::nullopt; }
    QString GetFieldValue(const QString&, const QString&) override { return QString(); }
    std::optional<FieldDictionary> GetRecord(const QString&) override { return std::nullopt; }
    std::optional<FieldDictionary> GetRecordFromField(const QString&, const QString&) override { return std::nullopt; }
    int64_t GetRecordCount() override { return 0; }
    CoreCollection GetRecordData(const QString&) override { return CoreCollection(); }
    QString Label() override { return QString(); }
    void SaveAs(const QString&, const QString&) override { }
    void SaveAsMDB(Questionnaire&, GridStore&, const QString&) override { }
    bool UpdateField(const QString&, const QString&, const QString&) override { return false; }
    bool UpdateFields(const QString&, const FieldDictionary&) override { return false; }
    void SaveAsSPSS(Questionnaire&, GridStore&, const QString&) override { }
    bool GetQuestionnaire(Questionnaire&) override { return false; }
    bool FieldExists(const QString&) override { return false; }
};

} // namespace ModelTest
