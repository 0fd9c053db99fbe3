// The cable table window: the table list, creating and deleting tables, rows typed into the grid.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "RefdbFixture.h"
#include "platform/Conversions.h"
#include "platform/DBGrid.h"
#include "platform/DBNavigator.h"
#include "platform/FileListBox.h"
#include "platform/ProgramFolder.h"
#include "refdb/BazaT.h"
#include "refdb/CableTableLoader.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

const std::vector<std::string> kFixtureTables = {"АВВГз3.xml", "ВВГв4.xml", "ПВ1т2.xml"};

// The user picks a table in the list.
void Pick(const std::string& name) {
    // IndexOf gives a negative index for a name not in the list. A failed ASSERT here only returns
    // from Pick, so the calling test carries on with the previous selection.
    const int i = BazaT->FileListBox1->IndexOf(name);
    ASSERT_GE(i, 0) << name;
    BazaT->FileListBox1->setCurrentRow(i);
}

// Inserts a row with the navigator, types its values and posts it.
void AddRow(const std::vector<std::string>& values) {
    // Both references point at the window's own widgets, so the calls below act as if the user
    // clicked the navigator and typed into the grid.
    TDBNavigator& navigator = *BazaT->DBNavigator1;
    TDBGrid& grid = *BazaT->DBGrid1;
    navigator.BtnClick(TDBNavigator::nbInsert);
    // The new row is taken to be the model's last row, which holds only as long as the insert
    // button appends the blank row at the bottom.
    const int row = grid.model()->rowCount() - 1;
    // Values go into columns 0, 1, … in order. Columns past the end of the list are left as the
    // insert made them.
    for (size_t c = 0; c < values.size(); ++c)
        grid.model()->setData(grid.model()->index(row, static_cast<int>(c)),
                              QString::fromStdString(values[c]), Qt::EditRole);
    // Posting can fail, for example on a duplicate cross-section or an empty required field. The
    // dataset then stays in dsInsert, as ACrossSectionCanBeThereOnlyOnce checks.
    navigator.BtnClick(TDBNavigator::nbPost);
}

}  // namespace

using CableTableWindow = RefdbTest;

TEST_F(CableTableWindow, TheWindowIsAsDesigned) {
    // The trailing space in the title is part of the expected text.
    EXPECT_EQ(BazaT->windowTitle().toStdString(), "Сечение и длительные токи ");
    EXPECT_EQ(BazaT->minimumWidth(), 753);
    EXPECT_EQ(BazaT->maximumWidth(), 796);
    EXPECT_TRUE(BazaT->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(BazaT->Edit1->maxLength(), 8);
    EXPECT_EQ(BazaT->Edit2->maxLength(), 8);
    for (QComboBox* combo :
         {BazaT->ComboBox1, BazaT->ComboBox2, BazaT->ComboBox3, BazaT->ComboBox4}) {
        // A fresh window has no choice made in any of the four boxes, and none of them accepts
        // typed text.
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
        EXPECT_FALSE(combo->isEditable());
    }
    EXPECT_EQ(Items(*BazaT->ComboBox1),
              (std::vector<std::string>{"В воздухе", "В земле", "Два провода в трубе",
                                        "Три провода в трубе", "Четыре провода в трубе"}));
    const std::vector<std::pair<QAbstractButton*, std::string>> buttons = {
        {BazaT->Button1, "Создать"},
        {BazaT->Button2, "Удалить"},
        {BazaT->Button3, "Закрыть"},
        {BazaT->BitBtn1, "&Справка"}};
    for (const auto& [button, text] : buttons) EXPECT_EQ(button->text().toStdString(), text);
    EXPECT_EQ(BazaT->BitBtn1->property("HelpContext").toInt(), 105);
    const char* hints[] = {
        "Первая запись",        "Предыдущая запись",     "Следующая запись",
        "Последняя запись",     "Вставить новую запись", "Удалить запись",
        "Редактировать запись", "Занести в базу запись", "Отменить редактирование"};
    // The hints are indexed by the navigator's button enum, so their order must follow
    // TNavigateBtn, one string for each of the ButtonCount buttons.
    for (int b = 0; b < TDBNavigator::ButtonCount; ++b)
        EXPECT_EQ(BazaT->DBNavigator1->Button(static_cast<TDBNavigator::TNavigateBtn>(b))
                      ->toolTip()
                      .toStdString(),
                  hints[b]);
}

// method is chosen in ComboBox1. kinds and cores are the exact item lists then expected in
// ComboBox3 and ComboBox2.
struct LayingCase {
    std::string method;
    std::vector<std::string> kinds;
    std::vector<std::string> cores;
};
// gtest calls this to print a parameter in failure output, so a failure names the laying method
// only.
void PrintTo(const LayingCase& c, std::ostream* os) {
    *os << c.method;
}

class LayingMethod : public RefdbTest, public ::testing::WithParamInterface<LayingCase> {};

TEST_P(LayingMethod, DecidesTheKindsAndCoreCountsOffered) {
    // A choice made before is undone by a new laying method.
    Choose(*BazaT->ComboBox1, "В воздухе");
    // A kind and a core count are chosen first so the test can show that the new method clears
    // them.
    Choose(*BazaT->ComboBox3, "Кабель");
    Choose(*BazaT->ComboBox2, "4");

    Choose(*BazaT->ComboBox1, GetParam().method);
    EXPECT_EQ(Items(*BazaT->ComboBox3), GetParam().kinds);
    EXPECT_EQ(Items(*BazaT->ComboBox2), GetParam().cores);
    // Both dependent boxes are left with no selection after their items are replaced, even when
    // the old choice is still among the new items.
    EXPECT_EQ(BazaT->ComboBox3->currentIndex(), -1);
    EXPECT_EQ(BazaT->ComboBox2->currentIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableWindow, LayingMethod,
    ::testing::Values(LayingCase{"В воздухе", {"Провод", "Кабель"}, {"2", "3", "4"}},
                      LayingCase{"В земле", {"Кабель"}, {"2", "3", "4"}},
                      LayingCase{"Два провода в трубе", {"Провод"}, {"2"}},
                      LayingCase{"Три провода в трубе", {"Провод"}, {"3"}},
                      LayingCase{"Четыре провода в трубе", {"Провод"}, {"4"}}),
    [](const ::testing::TestParamInfo<LayingCase>& info) {
        // Names built from the index keep the generated test names to ASCII letters and digits
        // rather than the Cyrillic method text.
        return "Method" + std::to_string(info.index);
    });

// ---- Creating tables ----

struct SchemaCase {
    // In the cases below, NewTable is given as name, brand, laying method, core count, kind,
    // material.
    NewTable table;
    // The expected field list is Сечение and Длительный ток followed by brand, method, cores, kind
    // and material. Only the four-core cable case also gets "Сечение 0 жилы" after Сечение.
    std::vector<std::string> fields;
    // The brand that CableTableBrandOf should read back from the written file; in every case it
    // equals the brand typed at creation.
    std::string brand;
};
void PrintTo(const SchemaCase& c, std::ostream* os) {
    *os << c.table.kind << " " << c.table.cores;
}

class CreatedTable : public RefdbTest, public ::testing::WithParamInterface<SchemaCase> {};

TEST_P(CreatedTable, HasTheFieldsOfItsKindAndCoreCount) {
    const SchemaCase& c = GetParam();
    Create(c.table);
    // Create saves the table under its name plus ".xml" in the program folder.
    const std::string fileName = c.table.name + ".xml";

    // The new, empty table is open and listed.
    TClientDataSet& ds = BazaT->ClientDataSet1;
    ASSERT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.IndexFieldNames(), "Сечение");
    // The new file joins the three fixture tables in the list.
    EXPECT_EQ(Listed().size(), kFixtureTables.size() + 1);
    // After creation the list selects the new table's entry.
    EXPECT_EQ(BazaT->FileListBox1->ItemIndex(), BazaT->FileListBox1->IndexOf(fileName));
    // The grid shows one column per field, so the four-core cable gets eight columns and the
    // others seven.
    EXPECT_EQ(BazaT->DBGrid1->model()->columnCount(), static_cast<int>(c.fields.size()));

    // The file is read back into a separate dataset, so the checks below see what was written to
    // disk, not the window's copy.
    FileTable file(ProgramFile(fileName));
    const TFieldDefs& defs = file.ds.FieldDefs();
    ASSERT_EQ(defs.Count(), static_cast<int>(c.fields.size()));
    for (int i = 0; i < defs.Count(); ++i) {
        const std::string& name = c.fields[static_cast<size_t>(i)];
        EXPECT_EQ(defs[i].Name(), name) << i;
        // Only the cross-section fields and the current field are numeric. They are float, have no
        // size and are required; every other field is a 10-character string that may be empty.
        const bool number =
            name == "Сечение" || name == "Сечение 0 жилы" || name == "Длительный ток";
        EXPECT_EQ(defs[i].DataType(), number ? ftFloat : ftString) << name;
        EXPECT_EQ(defs[i].Size(), number ? 0 : 10) << name;
        EXPECT_EQ(defs[i].Required(), number) << name;
    }
    // The file carries one unnamed index on Сечение, unique and descending. The window still shows
    // ascending order because it sets IndexFieldNames on open.
    ASSERT_EQ(file.ds.IndexDefs().Count(), 1);
    EXPECT_EQ(file.ds.IndexDefs()[0].Name(), "");
    EXPECT_EQ(file.ds.IndexDefs()[0].Fields(), "Сечение");
    EXPECT_EQ(file.ds.IndexDefs()[0].Options(), ixUnique | ixDescending);
    EXPECT_TRUE(file.ds.IsEmpty());

    // Reading the brand from the file by name confirms the brand field's value was stored.
    EXPECT_EQ(CableTableBrandOf(fileName), c.brand);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableWindow, CreatedTable,
    ::testing::Values(
        SchemaCase{
            {"Пр2", "ПВ3", "Два провода в трубе", "2", "Провод", "Медь"},
            {"Сечение", "Длительный ток", "ПВ3", "Два провода в трубе", "2", "Провод", "Медь"},
            "ПВ3"},
        SchemaCase{{"Каб3", "АВБбШв", "В земле", "3", "Кабель", "Алюминий"},
                   {"Сечение", "Длительный ток", "АВБбШв", "В земле", "3", "Кабель", "Алюминий"},
                   "АВБбШв"},
        SchemaCase{{"Пр4", "ПВ1", "В воздухе", "4", "Провод", "Медь"},
                   {"Сечение", "Длительный ток", "ПВ1", "В воздухе", "4", "Провод", "Медь"},
                   "ПВ1"},
        SchemaCase{{"Каб4", "ВВГнг", "В воздухе", "4", "Кабель", "Медь"},
                   {"Сечение", "Сечение 0 жилы", "Длительный ток", "ВВГнг", "В воздухе", "4",
                    "Кабель", "Медь"},
                   "ВВГнг"}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) {
        return "Table" + std::to_string(info.index);
    });

TEST_F(CableTableWindow, RowsTypedInAnyOrderAreSeenInAscendingCrossSection) {
    // A two-wire cable table, so each row has just Сечение and Длительный ток.
    Create({"Тест", "ПВ1", "Два провода в трубе", "2", "Провод", "Медь"});
    AddRow({"10", "70"});
    // Both "2,5" with a comma and "4.0" with a point are accepted as numbers. 4.0 is later shown
    // as "4" and 2.5 as "2,5".
    AddRow({"2,5", "27"});
    AddRow({"4.0", "38"});

    TClientDataSet& ds = BazaT->ClientDataSet1;
    // Typed in the order 10, 2.5, 4, the rows come out as 2.5, 4, 10. The current values follow
    // their cross-sections: 27, 38, 70.
    EXPECT_EQ(Floats(ds, "Сечение"), (std::vector<double>{2.5, 4, 10}));
    EXPECT_EQ(Floats(ds, "Длительный ток"), (std::vector<double>{27, 38, 70}));
    const TDBGrid& grid = *BazaT->DBGrid1;
    EXPECT_EQ(grid.CellText(0, 0), "2,5");
    EXPECT_EQ(grid.CellText(1, 0), "4");
    EXPECT_EQ(grid.CellText(2, 0), "10");

    // "Закрыть" writes the table; read back it is in the same order.
    BazaT->Button3->click();
    EXPECT_FALSE(ds.Active());
    // Read back with an index on Сечение, the file gives the same ascending order.
    FileTable file(ProgramFile("Тест.xml"), "Сечение");
    EXPECT_EQ(Floats(file.ds, "Сечение"), (std::vector<double>{2.5, 4, 10}));
    // Reopening through the window restores the ascending view as well.
    ASSERT_TRUE(OpenCurrentTable("Тест.xml"));
    EXPECT_EQ(Floats(ds, "Сечение"), (std::vector<double>{2.5, 4, 10}));
}

TEST_F(CableTableWindow, ACrossSectionCanBeThereOnlyOnce) {
    // The fixture table already holds cross-sections 1, 2.5 and 4, so 4 and 2.5 are both taken.
    Pick("ПВ1т2.xml");
    TClientDataSet& ds = BazaT->ClientDataSet1;
    const int rows = ds.RecordCount();
    const std::string duplicate =
        "Нарушение уникальности ключа: запись с таким значением поля 'Сечение' уже есть.";

    // The expected message is registered before the action that raises it.
    responder_.ExpectMessage(duplicate, "Veltranovaplanir", mrOk);
    AddRow({"4", "40"});
    EXPECT_EQ(ds.State(), dsInsert);  // the typed row stays for correction
    // A refused insert leaves the record count unchanged.
    EXPECT_EQ(ds.RecordCount(), rows);
    // Cancelling drops the refused row so the second check starts from browse state.
    BazaT->DBNavigator1->BtnClick(TDBNavigator::nbCancel);

    // Changing an existing row's cross-section to a taken one is refused as well.
    TDBGrid& grid = *BazaT->DBGrid1;
    responder_.ExpectMessage(duplicate, "Veltranovaplanir", mrOk);
    // setData reports the refusal by returning false. The first row keeps its cross-section of 1
    // in both the grid and the dataset.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "2,5", Qt::EditRole));
    EXPECT_EQ(grid.CellText(0, 0), "1");
    EXPECT_EQ(Floats(ds, "Сечение").front(), 1);
}

TEST_F(CableTableWindow, CreatingClosesTheOpenTableAndWritesItsEdits) {
    Pick("ВВГв4.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    // Column 2 holds the current here, as the read-back of Длительный ток below checks. The edit
    // from 17 to 18 is left unposted.
    ASSERT_EQ(grid.CellText(0, 2), "17");
    grid.model()->setData(grid.model()->index(0, 2), "18", Qt::EditRole);
    Create({"Новая", "ВВГ", "В земле", "2", "Кабель", "Медь"});

    FileTable old(ProgramFile("ВВГв4.xml"), "Сечение");
    // Creating another table posted and wrote the pending edit to the old file before switching.
    EXPECT_EQ(Floats(old.ds, "Длительный ток").front(), 18);
    EXPECT_TRUE(fs::exists(ProgramFile("Новая.xml")));
}

struct RefusedCase {
    // label becomes the test name; text and caption are the exact message expected when creation
    // is refused.
    std::string label;
    NewTable table;
    std::string text;
    std::string caption;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.label;
}

class RefusedTable : public RefdbTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTable, LeavesTheFolderAsItWasAndNoTableOpen) {
    Pick("ВВГв4.xml");
    // Snapshots of the folder listing and of both base files, so the test can show that nothing on
    // disk changed.
    const std::vector<std::string> files = ProgramFiles();
    const std::string breakers = ReadBytes(ProgramFile("Avtomat.xml"));
    const std::string transformers = ReadBytes(ProgramFile("tranform.xml"));

    responder_.ExpectMessage(GetParam().text, GetParam().caption, mrOk);
    Create(GetParam().table);

    EXPECT_EQ(ProgramFiles(), files);
    EXPECT_EQ(ReadBytes(ProgramFile("Avtomat.xml")), breakers);
    EXPECT_EQ(ReadBytes(ProgramFile("tranform.xml")), transformers);
    EXPECT_EQ(Listed(), kFixtureTables);
    // Only the all-fields cases carry this caption. For them, the table that was open has already
    // been closed when the refusal comes.
    if (GetParam().caption == "Предурпеждение.") {
        // The open table was closed before the definition failed: the grid is empty.
        EXPECT_FALSE(BazaT->ClientDataSet1.Active());
        EXPECT_EQ(BazaT->DBGrid1->model()->rowCount(), 0);
        EXPECT_EQ(BazaT->DBGrid1->model()->columnCount(), 0);
    }
}

// The trailing space is part of the message compared.
const std::string kAllFields = "Все поля должны быть заполненными. ";
const std::string kBadName =
    "Название таблицы не может содержать символы \\ / : * ? \" < > |, начинаться или кончаться "
    "пробелом, кончаться точкой, быть \".\" или \"..\".";

// The base files Avtomat and tranform count as existing tables even though the list never shows
// them. A brand equal to the material is refused like an empty field. The character 表 has no
// mapping in code page 1251, which the NoCp1251 labels name.
INSTANTIATE_TEST_SUITE_P(
    CableTableWindow, RefusedTable,
    ::testing::Values(
        RefusedCase{"Listed",
                    {"ВВГв4", "ВВГ", "В воздухе", "4", "Кабель", "Медь"},
                    "Файл с таким именим существует. Измените название.",
                    "Предупреждение."},
        RefusedCase{"BreakerFile",
                    {"Avtomat", "ВВГ", "В воздухе", "4", "Кабель", "Медь"},
                    "Таблица с таким названием существует.",
                    "Предупреждение."},
        RefusedCase{"TransformerFile",
                    {"tranform", "ВВГ", "В воздухе", "4", "Кабель", "Медь"},
                    "Таблица с таким названием существует.",
                    "Предупреждение."},
        RefusedCase{"NoMaterial",
                    {"Т1", "ВВГ", "В воздухе", "4", "Кабель", ""},
                    kAllFields,
                    "Предурпеждение."},
        RefusedCase{
            "NoBrand", {"Т1", "", "В земле", "3", "Кабель", "Медь"}, kAllFields, "Предурпеждение."},
        RefusedCase{"BrandIsTheMaterial",
                    {"Т1", "Медь", "В земле", "3", "Кабель", "Медь"},
                    kAllFields,
                    "Предурпеждение."},
        RefusedCase{"NoName",
                    {"", "ВВГ", "В земле", "3", "Кабель", "Медь"},
                    "Введите название таблицы.",
                    "Предупреждение."},
        RefusedCase{"Blanks",
                    {"   ", "ВВГ", "В земле", "3", "Кабель", "Медь"},
                    "Введите название таблицы.",
                    "Предупреждение."},
        RefusedCase{
            "Slash", {"a/b", "ВВГ", "В земле", "3", "Кабель", "Медь"}, kBadName, "Предупреждение."},
        RefusedCase{"Backslash",
                    {"a\\b", "ВВГ", "В земле", "3", "Кабель", "Медь"},
                    kBadName,
                    "Предупреждение."},
        RefusedCase{
            "DotDot", {"..", "ВВГ", "В земле", "3", "Кабель", "Медь"}, kBadName, "Предупреждение."},
        RefusedCase{
            "Dot", {".", "ВВГ", "В земле", "3", "Кабель", "Медь"}, kBadName, "Предупреждение."},
        RefusedCase{
            "Star", {"a*", "ВВГ", "В земле", "3", "Кабель", "Медь"}, kBadName, "Предупреждение."},
        RefusedCase{
            "Colon", {"c:x", "ВВГ", "В земле", "3", "Кабель", "Медь"}, kBadName, "Предупреждение."},
        RefusedCase{"TrailingDot",
                    {"abc.", "ВВГ", "В земле", "3", "Кабель", "Медь"},
                    kBadName,
                    "Предупреждение."},
        RefusedCase{"NoCp1251Name",
                    {"表", "ВВГ", "В земле", "3", "Кабель", "Медь"},
                    "Название таблицы содержит символы, которые нельзя сохранить в файле "
                    "проекта.",
                    "Предупреждение."},
        RefusedCase{"NoCp1251Brand",
                    {"Т1", "表", "В земле", "3", "Кабель", "Медь"},
                    "Марка провода или кабеля содержит символы, которые нельзя сохранить в "
                    "файле проекта.",
                    "Предупреждение."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.label; });

// ---- The table list and deleting tables ----

TEST_F(CableTableWindow, TheListNeverShowsTheTwoBaseFiles) {
    // The two base files are in the folder, yet the list holds only the fixture tables.
    EXPECT_EQ(Listed(), kFixtureTables);

    Create({"Новая", "ВВГ", "В земле", "2", "Кабель", "Медь"});
    // The new table takes its sorted place between ВВГв4.xml and ПВ1т2.xml.
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"АВВГз3.xml", "ВВГв4.xml", "Новая.xml", "ПВ1т2.xml"}));

    Pick("ПВ1т2.xml");
    // Answering mrYes confirms the deletion.
    responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", mrYes);
    BazaT->Button2->click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"АВВГз3.xml", "ВВГв4.xml", "Новая.xml"}));

    // Another window points the list at the program folder and re-reads it.
    BazaT->FileListBox1->SetDirectory(ProgramFolder());
    BazaT->FileListBox1->Update();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"АВВГз3.xml", "ВВГв4.xml", "Новая.xml"}));
}

TEST_F(CableTableWindow, PickingATableOpensItInAscendingCrossSection) {
    // The index is cleared first to show that picking a table sets it again.
    BazaT->ClientDataSet1.SetIndexFieldNames("");
    Pick("АВВГз3.xml");
    TClientDataSet& ds = BazaT->ClientDataSet1;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.IndexFieldNames(), "Сечение");
    EXPECT_EQ(Floats(ds, "Сечение"), (std::vector<double>{2.5, 4, 6, 10, 16, 25}));
    EXPECT_EQ(BazaT->DBGrid1->model()->rowCount(), 6);
    // CellText takes row, then column: the last of the six rows shows 115 in the current column.
    EXPECT_EQ(BazaT->DBGrid1->CellText(5, 1), "115");
}

TEST_F(CableTableWindow, DeletingAfterYesRemovesTheFile) {
    Pick("ПВ1т2.xml");
    responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", mrYes);
    BazaT->Button2->click();
    EXPECT_FALSE(fs::exists(ProgramFile("ПВ1т2.xml")));
    // Deleting also closes the table that was open.
    EXPECT_FALSE(BazaT->ClientDataSet1.Active());
}

// The table the user was looking at stays open, with an edit not yet written, and is written
// when the window is closed.
TEST_F(CableTableWindow, DeletingAnsweredNoKeepsTheFileAndTheTableOpen) {
    Pick("ПВ1т2.xml");
    AddRow({"300", "600"});
    // The posted 300 row is not in the file yet, so these bytes are the file without it.
    const std::string bytes = ReadBytes(ProgramFile("ПВ1т2.xml"));
    const int rows = BazaT->DBGrid1->model()->rowCount();
    // Both mrNo and mrCancel keep the file, the selection and the open table with its unwritten
    // row. Since 300 is the largest cross-section, that row stays last.
    for (int answer : {mrNo, mrCancel}) {
        responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", answer);
        BazaT->Button2->click();
        EXPECT_EQ(BazaT->FileListBox1->ItemIndex(), BazaT->FileListBox1->IndexOf("ПВ1т2.xml"));
        ASSERT_TRUE(BazaT->ClientDataSet1.Active());
        EXPECT_TRUE(fs::equivalent(BazaT->ClientDataSet1.FileName(), ProgramFile("ПВ1т2.xml")));
        EXPECT_EQ(BazaT->DBGrid1->model()->rowCount(), rows);
        EXPECT_EQ(BazaT->DBGrid1->CellText(rows - 1, 0), "300");
    }
    // Declining the deletion wrote nothing to the file.
    EXPECT_EQ(ReadBytes(ProgramFile("ПВ1т2.xml")), bytes);
    EXPECT_EQ(Listed(), kFixtureTables);
    // Only closing the window writes the pending row, which reads back last as the largest
    // cross-section.
    BazaT->Button3->click();
    FileTable file(ProgramFile("ПВ1т2.xml"), "Сечение");
    EXPECT_EQ(Floats(file.ds, "Сечение").back(), 300);
}

TEST_F(CableTableWindow, DeletingWithNothingSelectedAsksForASelection) {
    responder_.ExpectMessage("Выделите таблицу.", "Предупреждение.", mrOk);
    BazaT->Button2->click();
    EXPECT_EQ(Listed(), kFixtureTables);

    // With no table at all there is nothing to select and nothing to say.
    Restart([&] { EmptyProgramFolder(); });
    ASSERT_EQ(BazaT->FileListBox1->Count(), 0);
    // No message is registered for this click.
    BazaT->Button2->click();
}

TEST_F(CableTableWindow, CloseWithARowBeingTypedPostsItFirst) {
    Pick("ПВ1т2.xml");
    TDBNavigator& navigator = *BazaT->DBNavigator1;
    TDBGrid& grid = *BazaT->DBGrid1;
    navigator.BtnClick(TDBNavigator::nbInsert);
    const int row = grid.model()->rowCount() - 1;
    // The row is typed but not posted before closing.
    grid.model()->setData(grid.model()->index(row, 0), "25", Qt::EditRole);
    grid.model()->setData(grid.model()->index(row, 1), "115", Qt::EditRole);
    BazaT->Button3->click();

    FileTable file(ProgramFile("ПВ1т2.xml"), "Сечение");
    // Close posted the row and wrote it. At 25 it is the largest cross-section, so it reads back
    // last.
    EXPECT_EQ(Floats(file.ds, "Сечение").back(), 25);
    EXPECT_FALSE(BazaT->ClientDataSet1.Active());
}

TEST_F(CableTableWindow, CloseWithARowThatCannotBePostedKeepsTheWindowAndTheRow) {
    Pick("ПВ1т2.xml");
    // The window is shown so the test can check that a refused close leaves it visible.
    BazaT->show();
    TDBNavigator& navigator = *BazaT->DBNavigator1;
    TDBGrid& grid = *BazaT->DBGrid1;
    navigator.BtnClick(TDBNavigator::nbInsert);
    grid.model()->setData(grid.model()->index(grid.model()->rowCount() - 1, 0), "35", Qt::EditRole);
    // Only Сечение was typed, and Длительный ток is required, so the post on close fails with this
    // message.
    responder_.ExpectMessage("Поле 'Длительный ток' должно иметь значение.", "Veltranovaplanir",
                             mrOk);
    BazaT->Button3->click();
    EXPECT_TRUE(BazaT->isVisible());
    // The window stays open and the row stays in insert state for correction. It is hidden again
    // so it does not outlive the test.
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsInsert);
    BazaT->hide();
}

TEST_F(CableTableWindow, PickingAnotherTableOverARowThatCannotBePostedKeepsTheTable) {
    Pick("ПВ1т2.xml");
    BazaT->DBNavigator1->BtnClick(TDBNavigator::nbInsert);
    TDBGrid& grid = *BazaT->DBGrid1;
    grid.model()->setData(grid.model()->index(grid.model()->rowCount() - 1, 0), "35", Qt::EditRole);
    responder_.ExpectMessage("Поле 'Длительный ток' должно иметь значение.", "Veltranovaplanir",
                             mrOk);
    // Switching tables must post first. That fails, so the open file stays ПВ1т2.xml, the row
    // stays in insert and the list selection goes back to that table.
    Pick("ВВГв4.xml");
    EXPECT_TRUE(fs::equivalent(BazaT->ClientDataSet1.FileName(), ProgramFile("ПВ1т2.xml")));
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsInsert);
    EXPECT_EQ(BazaT->FileListBox1->ItemIndex(), BazaT->FileListBox1->IndexOf("ПВ1т2.xml"));
}
