// A project whose load leaves phase A of the section empty is a loaded project: the section keeps
// its totals, the results windows show it, and the file gives back what the windows showed.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "ProjectScript.h"
#include "app/Mainform.h"
#include "documents/ResultTable.h"
#include "model/Classd.h"

namespace {

using namespace script;

class LoadOffPhaseA : public ProjectScriptTest {};

// Two single-phase lines make one row of three cells, the empty cell first once the row is
// sorted by power: phase A 0, B 1,5 kW, C 1,6 kW.
TEST_F(LoadOffPhaseA, TwoSinglePhaseLinesLeaveTheSectionLoaded) {
    Switchboard sw{"1",
                   "50",
                   {Radial("1", "30", "ВВГв4.xml",
                           {{"1.1", "2", "1,5", "0,9", "20", "ВВГв2.xml"},
                            {"1.2", "2", "1,6", "0,6", "20", "ВВГв2.xml"}})},
                   "ВВГв4.xml"};
    Build({"ТМ-250/10", {sw}, {}, {}});
    const TGrsed& root = *ProjectRoot;
    EXPECT_EQ(root.TotalPhasePowerA, 0.0);
    EXPECT_DOUBLE_EQ(root.TotalPhasePowerB, 1.5);
    EXPECT_DOUBLE_EQ(root.TotalPhasePowerC, 1.6);
    EXPECT_DOUBLE_EQ(root.TotalDesignPower, 3.1);
    EXPECT_EQ(root.TransformerName, "ТМ-250/10");

    // "Результаты" > "Щиты" has a project with load to show.
    Form1->N55->trigger();
    ASSERT_NE(Form4, nullptr);
    ASSERT_TRUE(Form4->isVisible());
    EXPECT_GT(Form4->StringGrid1->rowCount(), 1);

    EXPECT_EQ(DifferencesAfterReopening("ФазаA.VPQ"), "");
}

}  // namespace
