// A moulded-case breaker is held against the fault current at its line's end at the multiple at
// which it is sure to trip: the shipped breaker base gives the ВА88 series 12 (the release acts
// within ±20 % of its setting of 10 times the rating).
//
// The network: ТМ-630/10; switchboard 1 on 20 m of ВВГз4 in the ground (70/35 mm², its input
// breaker 200 A); panels 1, 2 and 3 on 10 m of ВВГв4 in air (35/16 mm², input 80 A), each with
// one line of four wires, 35,8 kW at cos 0,85: 35800 / (√3 · 380 · 0,85) = 63,99 A, a ВА88-32 of
// 80 A, 25 mm² on ВВГв4 (87 A). The breaker trips above 80 · 12 = 960 A. The single-phase fault
// current at the end of such a line is 1006,8 A at 80 m, 933,3 A at 90 m and 812,9 A at 110 m on
// 25 mm², and 1143,5 A at 90 m and 1014,6 A at 110 m on 35 mm².
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ProjectScript.h"
#include "app/Mainform.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/FileDialogs.h"

namespace {

using namespace script;

Project Network() {
    std::vector<Panel> panels;
    for (const auto& [number, length] :
         std::vector<std::pair<std::string, std::string>>{{"1", "80"}, {"2", "90"}, {"3", "110"}})
        panels.push_back(Radial(number, "10", "ВВГв4.xml",
                                {{number + ".1", "4", "35,8", "0,85", length, "ВВГв4.xml"}}));
    return {"ТМ-630/10", {{"1", "20", panels, "ВВГз4.xml"}}, {}, {}};
}

class MouldedCaseTrip : public ProjectScriptTest {
protected:
    static const TCxemaGrupd& LineOf(int panel) {
        for (const TSitid* p : chains::PanelsOf(*ProjectRoot->Switchboards.First))
            if (p->PanelNumber == panel) return *p->SchemeGroups.First;
        ADD_FAILURE() << "no panel " << panel;
        return *ProjectRoot->Switchboards.First->Panels.First->SchemeGroups.First;
    }

    // The program folder's breaker base with the multiple `from` of the ВА88 rows written as
    // `to` (texts of different lengths, so that the base is read again).
    void WriteBa88Multiple(const std::string& from, const std::string& to) {
        const std::string path = ProgramFile("Avtomat.xml");
        std::ifstream in(path, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        std::string base = read.str();
        const std::string was = "КЗ=\"" + from + "\"";
        for (std::size_t at = base.find(was); at != std::string::npos; at = base.find(was, at + 1))
            base.replace(at, was.size(), "КЗ=\"" + to + "\"");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << base;
    }
};

// Built line by line; 1.1, entered first, is checked while the switchboard feeder is still
// smaller and may end larger than the finished network needs, never smaller.
TEST_F(MouldedCaseTrip, LinesAreRaisedUntilTheirBreakerTripsAtTwelveTimesItsRating) {
    Build(Network());
    responder_.VerifyDone();
    for (int panel : {1, 2, 3}) {
        ASSERT_EQ(LineOf(panel).BreakerType, "ВА88-32 3P") << panel;
        ASSERT_EQ(LineOf(panel).BreakerRating, 80) << panel;
        EXPECT_GT(LineOf(panel).SinglePhaseFaultCurrent, 960) << panel;
    }
    EXPECT_GE(LineOf(1).CrossSection, 25);
    EXPECT_EQ(LineOf(2).CrossSection, 35);
    EXPECT_NEAR(LineOf(2).SinglePhaseFaultCurrent, 1143.5, 0.05);
    EXPECT_EQ(LineOf(3).CrossSection, 35);
    EXPECT_NEAR(LineOf(3).SinglePhaseFaultCurrent, 1014.6, 0.05);
}

// A project saved while the base said 10 holds 25 mm² on all three lines; opened against the
// shipped base it names the two lines whose breakers no longer trip, once, and raises nothing.
TEST_F(MouldedCaseTrip, OpeningAProjectSavedAgainstTheOldMultipleNamesTheLinesThatNoLongerTrip) {
    WriteBa88Multiple("12", "10.0");
    Build(Network());
    responder_.VerifyDone();
    for (int panel : {1, 2, 3}) ASSERT_EQ(LineOf(panel).CrossSection, 25) << panel;
    const std::string path = SaveAs("Saved.VPQ");
    WriteBa88Multiple("10.0", "12");

    responder_.ExpectMessage(
        "Ток короткого замыкания в конце линии не превышает ток электромагнитного расцепителя "
        "автомата групп: 2.1, 3.1.",
        "Предупреждение", platform::mrOk);
    platform::SetFileDialogAnswer([path](const platform::FileDialogRequest&) { return path; });
    Form1->Open1->trigger();
    responder_.VerifyDone();
    ASSERT_EQ(Form1->ProjectFileName, path);
    EXPECT_NEAR(LineOf(1).SinglePhaseFaultCurrent, 1006.8, 0.05);
    EXPECT_NEAR(LineOf(2).SinglePhaseFaultCurrent, 933.3, 0.05);
    EXPECT_NEAR(LineOf(3).SinglePhaseFaultCurrent, 812.9, 0.05);
    for (int panel : {1, 2, 3}) EXPECT_EQ(LineOf(panel).CrossSection, 25) << panel;
}

}  // namespace
