/*
 * Reads and writes the project file. One fixed table of numbered records, each tied to a field of
 * the model, drives both directions, so the writer and the reader walk the same blocks in the same
 * order. The file has a header, then blocks laid out one block at a time across all switchboards
 * and then across all panels, then each panel's group records, then a trailer. Count words are
 * 32-bit little-endian values; every other record is a fixed-size slot of Windows-1251 text ended
 * by NUL. Loading checks all counts against the file size, builds the tree from default records
 * and fills them, and only then passes transformer and cable table names to the caller's hooks.
 */
#include "app/ProjectFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

#include "model/Chains.h"
#include "platform/Conversions.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace projectfile {

// The text of the CannotOpen result, which Unreadable sets for both a file that cannot be opened
// and one whose reading fails.
const char* const CannotOpenMessage = "Невозможно открыть файл. Файл перемещен или удален.";

namespace {

// Joins several lambdas into one visitor for std::visit, so each FieldOf alternative of a record
// definition gets its own branch; the deduction guide below lets it be built from the lambdas
// alone.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A field of a record of type Target, declared in Target or in one of its bases.
template <class Target, class M, class C>
FieldRef In(M C::*member, int index = 0) {
    // A pointer to a member of a base converts implicitly to a pointer to the same member of the
    // derived Target, so one macro can name fields declared in TGrsedFields and similar bases. The
    // index picks an element when the member is an array and is 0 otherwise.
    M Target::*ptr = member;
    return FieldOf<Target>{Member<Target>(ptr), index};
}

// ---------------------------------------------------------------------------------------------
// The layout: each record paired with a saved field of the model. The three phase records keep
// one order: currents, the allowed current of the chosen section, length, cos φ, the saved value,
// then the cable brand before the table.

#define EXTRA(f) In<ProjectFileExtras>(&ProjectFileExtras::f), #f
// Each macro expands to two initialisers of a RecordDef: the field reference for its record type,
// and the member's name as a string literal.
#define STAMP(f) In<ProjectStamp>(&ProjectStamp::f), #f
#define GRSED(f) In<TGrsed>(&TGrsedFields::f), #f
#define SITID(f) In<TSitid>(&TSitidFields::f), #f
#define SCHEME(f) In<TCxemaGrupd>(&TCxemaGrupdFields::f), #f
#define SINGLE(f) In<TFasaGrup1d>(&TFasaGrup1dFields::f), #f
#define TWO(f) In<TFasaGrup2d>(&TFasaGrup2dFields::f), #f
// The name of an array element carries its index: TWO_AT(PartPowers, 1) gives the literal
// "PartPowers[1]" by string concatenation.
#define TWO_AT(f, i) In<TFasaGrup2d>(&TFasaGrup2dFields::f, i), #f "[" #i "]"
#define THREE(f) In<TFasaGrup3d>(&TFasaGrup3dFields::f), #f
#define THREE_AT(f, i) In<TFasaGrup3d>(&TFasaGrup3dFields::f, i), #f "[" #i "]"
// The breaker type that a phase record carries in its scheme-record part.
#define INHERITED_BREAKER(Target) In<Target>(&TCxemaGrupdFields::BreakerType), "BreakerType"

// Built once by an immediately invoked lambda. Within a block, the order of entries is the order
// of its records in the file. Each block's entries must be adjacent, because RecordsOf takes each
// block as one contiguous run. Record numbers run from 1 to 148 and are what messages and
// ListFileRecords show.
const std::array<RecordDef, RecordCount> kRecords = [] {
    using enum Block;
    using enum Form;
    return std::array<RecordDef, RecordCount>{{
        // Header
        {1, Header, I, EXTRA(GroupCounter), "счётчик групп"},
        {2, Header, I, EXTRA(GroupCounterCode), "код счётчика групп"},
        {3, Header, S, GRSED(TransformerName), "трансформатор"},
        {4, Header, S, GRSED(SectionBreakerType), "тип автомата секции КТП"},
        {5, Header, R, GRSED(TransformerBreakerRating), "номинальный ток автомата трансформатора"},
        {6, Header, W, GRSED(SwitchboardCount), "число ГРЩ"},
        // Panel count of each switchboard
        {7, Counts, W, GRSED(PanelCount), "число щитов"},
        // Switchboard numbers and values
        {8, B1, I, GRSED(SwitchboardNumber), "номер ГРЩ"},
        {9, B1, I, GRSED(SchemeOrder), "место на общей схеме"},
        {10, B1, I, GRSED(SwitchboardCount), "число ГРЩ"},  // written from the root's count
        {11, B1, R, GRSED(SwitchboardFeederLength), "длина питающей линии"},
        {12, B1, R, GRSED(SwitchboardInputRating), "номинальный ток вводного автомата"},
        {13, B1, R, GRSED(SwitchboardBreakerRating), "номинальный ток автомата"},
        {14, B1, R, GRSED(SwitchboardSection), "сечение питающего кабеля"},
        {15, B1, R, GRSED(SwitchboardLossA), "потеря напряжения, фаза А"},
        {16, B1, R, GRSED(SwitchboardLossB), "потеря напряжения, фаза В"},
        {17, B1, R, GRSED(SwitchboardLossC), "потеря напряжения, фаза С"},
        {18, B1, B, GRSED(ChangedMark), "отметка изменения"},
        {19, B1, R, GRSED(SwitchboardFaultCurrent1), "ток однофазного КЗ"},
        {20, B1, I, GRSED(SwitchboardTemperature), "температура среды питающей линии"},
        {21, B1, R, GRSED(SwitchboardFaultCurrent3), "ток трёхфазного КЗ"},
        {22, B1, R, GRSED(SwitchboardSurgeCurrent), "ударный ток КЗ"},
        // Switchboard texts
        {23, B2, S, GRSED(SwitchboardTable), "таблица длительных токов питающего кабеля"},
        {24, B2, S, GRSED(SwitchboardConductorMaterial), "материал жил питающего кабеля"},
        {25, B2, S, GRSED(SwitchboardCableBrand), "марка питающего кабеля"},
        {26, B2, S, GRSED(SwitchboardBreakerType), "тип автомата"},
        {27, B2, S, GRSED(SwitchboardLaying), "способ прокладки питающего кабеля"},
        {28, B2, S, GRSED(SwitchboardCableName), "название кабеля"},
        // Group counts of each panel
        {29, B3, W, SITID(SchemeGroupCount), "число групп"},
        {30, B3, W, SITID(SinglePhaseCount), "число однофазных групп"},
        {31, B3, W, SITID(TwoPhaseCount), "число двухфазных групп"},
        {32, B3, W, SITID(ThreePhaseCount), "число трёхфазных групп"},
        // Panel numbers and values
        {33, B4, I, SITID(PanelNumber), "номер щита"},
        {34, B4, I, SITID(Position), "место щита в ГРЩ"},
        {35, B4, I, SITID(CascadeHeadNumber), "номер головного щита магистрали"},
        {36, B4, I, SITID(FeedingPanelNumber), "номер питающего щита"},
        {37, B4, b, SITID(FedFromPanel), "питание от щита"},
        {38, B4, b, SITID(FedFromSwitchboard), "питание от ГРЩ"},
        {39, B4, b, SITID(CascadeFlag), "одно сечение на магистраль"},
        {40, B4, R, SITID(FeederLength), "длина питающей линии"},
        {41, B4, R, SITID(CascadeLength), "длина магистрали до щита"},
        {42, B4, R, SITID(FeederBreakerRating), "номинальный ток автомата питающей линии"},
        {43, B4, R, SITID(TrunkBreakerRating), "номинальный ток магистрального автомата"},
        {44, B4, R, SITID(PanelBreakerRating), "номинальный ток автомата щита"},
        {45, B4, R, SITID(CascadeBreakerRating), "номинальный ток автомата головного щита"},
        {46, B4, R, SITID(FeederSection), "сечение питающего кабеля"},
        {47, B4, R, SITID(FeederSection2), "второе сечение питающего кабеля"},
        {48, B4, R, SITID(FeederSectionByCurrent), "сечение питающего кабеля по току"},
        {49, B4, R, SITID(LossPartA), "потеря напряжения до щита, фаза А"},
        {50, B4, R, SITID(LossPartB), "потеря напряжения до щита, фаза В"},
        {51, B4, R, SITID(LossPartC), "потеря напряжения до щита, фаза С"},
        {52, B4, R, SITID(LossPart2A), "вторая часть потери напряжения, фаза А"},
        {53, B4, R, SITID(LossPart2B), "вторая часть потери напряжения, фаза В"},
        {54, B4, R, SITID(LossPart2C), "вторая часть потери напряжения, фаза С"},
        {55, B4, B, SITID(OnTrunk), "подключение к магистрали"},
        {56, B4, B, SITID(PanelFlagB), "отметка подключения"},
        {57, B4, R, SITID(PanelFaultCurrent1), "ток однофазного КЗ"},
        {58, B4, I, SITID(FeederTemperature), "температура среды питающей линии"},
        {59, B4, N, SITID(HangsOnPanel), "номер щита, к которому подключён щит"},
        {60, B4, B, SITID(PanelFlagC), "отметка нового щита"},
        {61, B4, R, SITID(CascadeCurrentA), "ток с питаемыми щитами, фаза А"},
        {62, B4, R, SITID(CascadeCurrentB), "ток с питаемыми щитами, фаза В"},
        {63, B4, R, SITID(CascadeCurrentC), "ток с питаемыми щитами, фаза С"},
        {64, B4, R, SITID(CascadeCosPhiA), "cos φ с питаемыми щитами, фаза А"},
        {65, B4, R, SITID(CascadeCosPhiB), "cos φ с питаемыми щитами, фаза В"},
        {66, B4, R, SITID(CascadeCosPhiC), "cos φ с питаемыми щитами, фаза С"},
        {67, B4, R, SITID(PanelFaultCurrent3), "ток трёхфазного КЗ"},
        {68, B4, R, SITID(PanelSurgeCurrent), "ударный ток КЗ"},
        {69, B4, R, SITID(DemandFactor), "коэффициент спроса"},
        // Panel texts
        {70, B5, S, SITID(CurrentTableName), "таблица длительных токов питающего кабеля"},
        {71, B5, S, SITID(FeederCableBrand), "марка питающего кабеля"},
        {72, B5, S, SITID(FeederConductorMaterial), "материал жил питающего кабеля"},
        {73, B5, S, SITID(PanelBreakerType), "тип автомата щита"},
        {74, B5, S, SITID(TrunkBreakerType), "тип магистрального автомата"},
        {75, B5, S, SITID(FeederLayingMethod), "способ прокладки питающего кабеля"},
        {76, B5, S, SITID(FeederCableName), "название кабеля"},
        // Scheme record
        {77, G1, I, SCHEME(PhaseKind), "число проводников"},
        {78, G1, X, SCHEME(Power), "мощность"},
        {79, G1, R, SCHEME(DesignCurrent), "расчётный ток"},
        {80, G1, R, SCHEME(CrossSection), "сечение кабеля"},
        {81, G1, R, SCHEME(LineLength), "длина линии"},
        {82, G1, R, SCHEME(CosPhi), "cos φ"},
        {83, G1, R, SCHEME(BreakerRating), "номинальный ток автомата"},
        {84, G1, R, SCHEME(SinglePhaseFaultCurrent), "ток однофазного КЗ"},
        {85, G1, R, SCHEME(VoltageDeviation), "отклонение напряжения"},
        {86, G1, I, SCHEME(AmbientTemperature), "температура среды"},
        {87, G1, S, SCHEME(CableTable), "таблица длительных токов"},
        {88, G1, S, SCHEME(LayingMethod), "способ прокладки"},
        {89, G1, S, SCHEME(CableBrand), "марка кабеля"},
        {90, G1, S, SCHEME(GroupName), "название группы"},
        {91, G1, S, SCHEME(BreakerType), "тип автомата"},
        {92, G1, S, SCHEME(ConductorMaterial), "материал жил"},
        {93, G1, S, SCHEME(CableName), "название кабеля"},
        // Single-phase record
        {94, G2, I, SINGLE(PhaseKind1), "число проводников"},
        {95, G2, X, SINGLE(Power1), "мощность"},
        {96, G2, R, SINGLE(Current1), "ток"},
        {97, G2, R, SINGLE(AllowedCurrent1), "допустимый длительный ток"},
        {98, G2, R, SINGLE(LineLength1), "длина линии"},
        {99, G2, R, SINGLE(CosPhi1), "cos φ"},
        {100, G2, R, SINGLE(SavedValue1), "сохраняемое значение"},
        {101, G2, S, SINGLE(CableBrand1), "марка кабеля"},
        {102, G2, S, SINGLE(CableTable1), "таблица длительных токов"},
        {103, G2, S, SINGLE(GroupName1), "название группы"},
        {104, G2, S, INHERITED_BREAKER(TFasaGrup1d), "тип автомата"},
        // Two-phase record
        {105, G3, I, TWO(PhaseKind2), "число проводников"},
        {106, G3, X, TWO_AT(PartPowers, 0), "мощность первой части"},
        {107, G3, X, TWO_AT(PartPowers, 1), "мощность второй части"},
        {108, G3, R, TWO_AT(PartCosPhi, 0), "cos φ первой части"},
        {109, G3, R, TWO_AT(PartCosPhi, 1), "cos φ второй части"},
        {110, G3, X, TWO(Power2), "мощность"},
        {111, G3, R, TWO(CurrentA), "ток, фаза А"},
        {112, G3, R, TWO(CurrentB), "ток, фаза В"},
        {113, G3, R, TWO(CurrentC), "ток, фаза С"},
        {114, G3, R, TWO(AllowedCurrent2), "допустимый длительный ток"},
        {115, G3, R, TWO(LineLength2), "длина линии"},
        {116, G3, R, TWO(CosPhi2), "cos φ"},
        {117, G3, R, TWO(SavedValue2), "сохраняемое значение"},
        {118, G3, B, TWO(Symmetric2), "симметричная нагрузка"},
        {119, G3, S, TWO(CableBrand2), "марка кабеля"},
        {120, G3, S, TWO(CableTable2), "таблица длительных токов"},
        {121, G3, S, TWO(GroupName2), "название группы"},
        {122, G3, S, INHERITED_BREAKER(TFasaGrup2d), "тип автомата"},
        // Three-phase record
        {123, G4, I, THREE(PhaseKind3), "число проводников"},
        {124, G4, X, THREE_AT(PhasePowers, 0), "мощность, фаза А"},
        {125, G4, X, THREE_AT(PhasePowers, 1), "мощность, фаза В"},
        {126, G4, X, THREE_AT(PhasePowers, 2), "мощность, фаза С"},
        {127, G4, R, THREE_AT(PhaseCosPhi, 0), "cos φ, фаза А"},
        {128, G4, R, THREE_AT(PhaseCosPhi, 1), "cos φ, фаза В"},
        {129, G4, R, THREE_AT(PhaseCosPhi, 2), "cos φ, фаза С"},
        {130, G4, X, THREE(Power3), "мощность"},
        {131, G4, R, THREE(CurrentA3), "ток, фаза А"},
        {132, G4, R, THREE(CurrentB3), "ток, фаза В"},
        {133, G4, R, THREE(CurrentC3), "ток, фаза С"},
        {134, G4, R, THREE(AllowedCurrent3), "допустимый длительный ток"},
        {135, G4, R, THREE(LineLength3), "длина линии"},
        {136, G4, R, THREE(CosPhi3), "cos φ"},
        {137, G4, R, THREE(SavedValue3), "сохраняемое значение"},
        {138, G4, B, THREE(Symmetric3), "симметричная нагрузка"},
        {139, G4, S, THREE(CableBrand3), "марка кабеля"},
        {140, G4, S, THREE(CableTable3), "таблица длительных токов"},
        {141, G4, S, THREE(GroupName3), "название группы"},
        {142, G4, S, INHERITED_BREAKER(TFasaGrup3d), "тип автомата"},
        // Trailer
        // an empty record 143 keeps the default
        {143, Trailer, R, GRSED(SupplyScPower), "мощность КЗ энергосистемы"},
        {144, Trailer, S, STAMP(DocumentCode), "обозначение документа"},
        {145, Trailer, S, STAMP(DevelopedBy), "разработал"},
        {146, Trailer, S, STAMP(CheckedBy), "проверил"},
        {147, Trailer, S, STAMP(ApprovedBy), "утвердил"},
        {148, Trailer, S, STAMP(NormControl), "нормоконтроль"},
    }};
}();

#undef EXTRA
#undef STAMP
#undef GRSED
#undef SITID
#undef SCHEME
#undef SINGLE
#undef TWO
#undef TWO_AT
#undef THREE
#undef THREE_AT
#undef INHERITED_BREAKER

// Record 10 repeats the root's switchboard count in every switchboard.
constexpr int kSwitchboardCountCopy = 10;

// Slots and counts of each element, and of the fixed part (header and trailer).
constexpr long long kFixedSlots = 11, kSwitchboardSlots = 21, kPanelSlots = 44;
// These are the record counts of G1 to G4 in kRecords, none of them a word: 77–93 is 17, 94–104 is
// 11, 105–122 is 18 and 123–142 is 20. Likewise the 11 fixed slots are header records 1–5 and
// trailer records 143–148. A switchboard's 21 slots are B1's 15 and B2's 6. A panel's 44 slots are
// B4's 37 and B5's 7, and its four B3 counts are words.
constexpr long long kGroupSlots[4] = {17, 11, 18, 20};
// A file may end after fewer than these six trailer slots; ReadCounts accepts any whole number of
// them up to six.
constexpr long long kTrailerSlots = 6;
// The size in bytes of every count word, which is written and read as a little-endian signed
// 32-bit value.
constexpr long long kWordSize = 4;

// Gives the records of one block as a view into kRecords, found on the first call by locating the
// block's first entry and the end of the run that follows it. A block with no entries gets an
// empty span. The array is sized by Block::Trailer, so Trailer must be the enum's last value and
// blocks must be numbered from 0.
std::span<const RecordDef> RecordsOf(Block block) {
    static const auto spans = [] {
        std::array<std::span<const RecordDef>, static_cast<size_t>(Block::Trailer) + 1> out;
        for (size_t b = 0; b < out.size(); ++b) {
            const auto inBlock = [b](const RecordDef& d) {
                return d.InBlock == static_cast<Block>(b);
            };
            const auto first = std::find_if(kRecords.begin(), kRecords.end(), inBlock);
            const auto last = std::find_if_not(first, kRecords.end(), inBlock);
            out[b] = std::span<const RecordDef>(first, last);
        }
        return out;
    }();
    return spans[static_cast<size_t>(block)];
}

// ---------------------------------------------------------------------------------------------
// Windows-1251 by table: the conversions of a whole file would cost an iconv set-up per text. The
// table is taken once from the platform's conversion.

class Cp1251Codec {
public:
    // One shared instance, built on the first use; the language guarantees it is constructed once
    // even when first calls run concurrently.
    static const Cp1251Codec& Get() {
        static const Cp1251Codec codec;
        return codec;
    }

    // Sized first and written in place: a file holds hundreds of thousands of texts.
    void Decode(std::string_view bytes, std::string& out) const {
        // The first pass adds up the UTF-8 lengths so the output is resized once. For example, an
        // ASCII byte followed by a byte whose character takes two UTF-8 bytes gives 1 + 2 = 3.
        std::size_t size = 0;
        for (const char c : bytes) size += utf8_[static_cast<unsigned char>(c)].size;
        out.resize(size);
        char* to = out.data();
        // The second pass copies each byte's precomputed UTF-8 form in place; a byte whose stored
        // size is 0 adds nothing.
        for (const char c : bytes) {
            const Utf8& u = utf8_[static_cast<unsigned char>(c)];
            for (int k = 0; k < u.size; ++k) *to++ = u.bytes[k];
        }
    }

    // False for a text that is not valid UTF-8 or holds a character Windows-1251 lacks.
    bool Encode(const std::string& utf8, std::string& out) const {
        // ASCII bytes pass through unchanged. Any other code point needs a reverse entry built by
        // the constructor, or the whole text is refused. A zero entry means no byte, because only
        // bytes 0x80–0xFF are ever stored there.
        out.clear();
        for (size_t i = 0; i < utf8.size();) {
            if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                out += utf8[i++];
                continue;
            }
            char32_t cp = 0;
            // NextCodePoint is relied on to move i past one whole multi-byte sequence and to fail
            // on a malformed one.
            if (!platform::NextCodePoint(utf8, i, cp)) return false;
            if (cp >= byCodePoint_.size() || byCodePoint_[cp] == 0) return false;
            out += static_cast<char>(byCodePoint_[cp]);
        }
        return true;
    }

private:
    // Bytes below 0x80 map to themselves. Each higher byte is converted once through the
    // platform's conversion, and its UTF-8 result is kept, cut to at most 4 bytes.
    Cp1251Codec() {
        for (int byte = 0; byte < 0x80; ++byte) utf8_[byte] = Utf8{1, {static_cast<char>(byte)}};
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string utf8 =
                platform::Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            Utf8& u = utf8_[byte];
            u.size = static_cast<unsigned char>(std::min<std::size_t>(utf8.size(), 4));
            std::copy_n(utf8.begin(), u.size, u.bytes);
            char32_t cp = 0;
            // Only two- and three-byte results are decoded back into a code point for the reverse
            // table. A byte whose result is empty or of another length gets no reverse entry, so
            // its character cannot be encoded.
            if (utf8.size() == 2)
                cp = ((utf8[0] & 0x1F) << 6) | (utf8[1] & 0x3F);
            else if (utf8.size() == 3)
                cp = ((utf8[0] & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
            if (cp == 0) continue;
            // The reverse table grows to the largest code point met; code points that no byte has
            // are filled with 0.
            if (cp >= byCodePoint_.size()) byCodePoint_.resize(cp + 1, 0);
            byCodePoint_[cp] = static_cast<unsigned char>(byte);
        }
    }

    // The UTF-8 form of each byte: one code point, at most 4 bytes.
    struct Utf8 {
        unsigned char size = 0;
        char bytes[4] = {};
    };
    // Indexed by byte value: the UTF-8 form that Decode copies out.
    std::array<Utf8, 256> utf8_;
    // Indexed by code point: the Windows-1251 byte that Encode writes, or 0 where there is none.
    std::vector<unsigned char> byCodePoint_;
};

// ---------------------------------------------------------------------------------------------
// Real text

std::string RealText(double v) {
    // Every real record is written as this text. ParseReal must be able to read it back, and the
    // writer checks that for the largest magnitudes.
    return platform::FloatToStr(v);
}

// What RealText writes, with ',' or '.' as the separator; values that are not finite ("INF",
// "NAN") are not numbers of a project.
bool ParseReal(std::string_view text, double& out) {
    return platform::TryStrToFloat(text, out);
}

// ---------------------------------------------------------------------------------------------
// Writing

struct SaveFailure {
    // Thrown by the writer with the full message for the user. Only WriteProject catches it, and
    // it returns the message as its result.
    std::string message;
};

// The records whose fields the writer reads at one step.
struct WriteTargets {
    // Only the pointers that the current block's records reach are set. ValueAt dereferences the
    // one that matches the field's record type without checking it, so each block must be written
    // with its own targets set.
    const ProjectFileExtras* extras = nullptr;
    const TGrsed* grsed = nullptr;  // the root, or a switchboard
    const TSitid* panel = nullptr;
    const TCxemaGrupd* scheme = nullptr;
    const TFasaGrup1d* single = nullptr;
    const TFasaGrup2d* two = nullptr;
    const TFasaGrup3d* three = nullptr;
};

// Picks the record by the type of the definition's field and reads the value from it. Stamp fields
// live inside extras, so a stamp record also needs extras set.
FieldValue ValueAt(const RecordDef& def, const WriteTargets& t) {
    return std::visit(
        Overloaded{
            [&](const FieldOf<ProjectFileExtras>& f) { return ValueOf(f, *t.extras); },
            [&](const FieldOf<ProjectStamp>& f) { return ValueOf(f, t.extras->Stamp); },
            [&](const FieldOf<TGrsed>& f) { return ValueOf(f, *t.grsed); },
            [&](const FieldOf<TSitid>& f) { return ValueOf(f, *t.panel); },
            [&](const FieldOf<TCxemaGrupd>& f) { return ValueOf(f, *t.scheme); },
            [&](const FieldOf<TFasaGrup1d>& f) { return ValueOf(f, *t.single); },
            [&](const FieldOf<TFasaGrup2d>& f) { return ValueOf(f, *t.two); },
            [&](const FieldOf<TFasaGrup3d>& f) { return ValueOf(f, *t.three); },
        },
        def.Field);
}

// Whose field it is, for the writer's messages.
std::string OwnerText(const WriteTargets& t, bool root) {
    // The most specific target wins: a group record of any kind, then a panel, then a switchboard,
    // then the project. A scheme record of panel 3 gives "группы «<name>» щита 3". When `root` is
    // true, grsed is the root rather than a switchboard, so header and trailer records name the
    // project.
    const auto panel = [&] { return " щита " + platform::IntToStr(t.panel->PanelNumber); };
    if (t.scheme) return "группы «" + t.scheme->GroupName + "»" + panel();
    if (t.single) return "группы «" + t.single->GroupName1 + "»" + panel();
    if (t.two) return "группы «" + t.two->GroupName2 + "»" + panel();
    if (t.three) return "группы «" + t.three->GroupName3 + "»" + panel();
    // The panel text starts with a space for use after a group name; the space is dropped when the
    // panel stands alone.
    if (t.panel) return panel().substr(1);
    if (t.grsed && !root) return "ГРЩ " + platform::IntToStr(t.grsed->SwitchboardNumber);
    return "проекта";
}

// Where the writer's bytes go, in file order.
class ByteSink {
public:
    // Writers call only Put and Zeros, so one walk of the tree can fill either a vector or a file.
    virtual ~ByteSink() = default;
    virtual void Put(const char* data, std::size_t size) = 0;
    virtual void Zeros(std::size_t size) = 0;
};

// The whole file in memory.
class VectorSink : public ByteSink {
public:
    // Takes the caller's vector, empties it and reserves the expected size, so the appends do not
    // reallocate when that estimate is exact.
    VectorSink(std::vector<char>& bytes, std::size_t size) : bytes_(bytes) {
        bytes_.clear();
        bytes_.reserve(size);
    }
    void Put(const char* data, std::size_t size) override {
        bytes_.insert(bytes_.end(), data, data + size);
    }
    void Zeros(std::size_t size) override { bytes_.insert(bytes_.end(), size, '\0'); }

private:
    std::vector<char>& bytes_;
};

// The file written as it is made, through a buffer of bounded size. The file is opened when the
// buffer first fills (or at the end): a project refused before that touches no file. The first
// failure is kept and ends the writing.
class StreamSink : public ByteSink {
public:
    // 1 MiB; the buffer is written out every time it becomes exactly full.
    static constexpr std::size_t kBuffer = std::size_t(1) << 20;

    explicit StreamSink(platform::ReplacingFile& file) : file_(file) { buffer_.reserve(kBuffer); }
    // Copies the data in pieces that fit the buffer's remaining room and flushes whenever the
    // buffer is full. Once an error is kept, the remaining bytes are dropped, and the error comes
    // out of the final Flush.
    void Put(const char* data, std::size_t size) override {
        while (size > 0 && error_ == 0) {
            const std::size_t room = std::min(size, kBuffer - buffer_.size());
            buffer_.insert(buffer_.end(), data, data + room);
            data += room;
            size -= room;
            if (buffer_.size() == kBuffer) Flush();
        }
    }
    void Zeros(std::size_t size) override {
        while (size > 0 && error_ == 0) {
            const std::size_t room = std::min(size, kBuffer - buffer_.size());
            buffer_.insert(buffer_.end(), room, '\0');
            size -= room;
            if (buffer_.size() == kBuffer) Flush();
        }
    }
    // Writes what the buffer holds; the first error, or 0.
    int Flush() {
        // The file is opened on the first flush, so a refusal thrown before the buffer first fills
        // never opens it. The first error from Open or Write is kept and returned by every later
        // call, and the buffer is emptied either way.
        if (error_ == 0 && !file_.IsOpen()) error_ = file_.Open();
        if (error_ == 0) error_ = file_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return error_;
    }

private:
    platform::ReplacingFile& file_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// Turns record definitions and their targets into bytes in file order; it keeps one encoding
// buffer that every text record reuses.
class FileWriter {
public:
    explicit FileWriter(ByteSink& sink) : sink_(sink) {}

    void Word(long long value) {
        // The value is narrowed to 32 bits and written lowest byte first; for example, 258 becomes
        // the bytes 02 01 00 00.
        const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        char bytes[kWordSize];
        for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        sink_.Put(bytes, sizeof bytes);
    }

    // The text, then NUL and zeros to the end of the slot.
    void Slot(std::string_view text) {
        // SlotSize - text.size() is unsigned, so the text must not be longer than the slot. Text
        // records are held to MaxSlotText by EncodedText before they get here.
        sink_.Put(text.data(), text.size());
        sink_.Zeros(SlotSize - text.size());
    }

    // Writes the block's records from the targets; count records take `counts` in order.
    void Records(Block block, const WriteTargets& t, std::initializer_list<long long> counts = {},
                 const long long* switchboardCount = nullptr) {
        // Counts are used one per W record in block order, so the list must hold exactly as many
        // counts as the block has W records. When switchboardCount is given, record 10 is written
        // from it, so every switchboard repeats the number of switchboards actually written and
        // not its own field.
        auto count = counts.begin();
        for (const RecordDef& def : RecordsOf(block)) {
            if (def.TextForm == Form::W) {
                Word(*count++);
            } else if (def.Number == kSwitchboardCountCopy && switchboardCount) {
                Slot(platform::IntToStr(*switchboardCount));
            } else {
                // Header and trailer records are marked as the project's own for the messages.
                Text(def, t, block == Block::Header || block == Block::Trailer);
            }
        }
    }

private:
    void Text(const RecordDef& def, const WriteTargets& t, bool rootRecord) {
        const FieldValue value = ValueAt(def, t);
        switch (def.TextForm) {
            case Form::I:
            case Form::b:
                // Integer and low-byte forms are written as plain integer text.
                return Slot(platform::IntToStr(std::get<long long>(value)));
            case Form::N:
            case Form::B:
                // N and B hold integers in the model but are written as real text, and Parse reads
                // them back through ParseReal; a set flag of 1 is written as RealText(1.0).
                return Slot(RealText(static_cast<double>(std::get<long long>(value))));
            case Form::R:
            case Form::X: {
                // FieldValue holds reals as long double; they are narrowed to double for the text.
                const double real = static_cast<double>(std::get<long double>(value));
                const std::string text = RealText(real);
                // A value that is not finite could not be read back as a number, so the whole save
                // is refused, naming the field and its owner.
                if (!std::isfinite(real))
                    throw Refusal(def, t, rootRecord, "значение",
                                  "не является конечным числом (" + text + ").");
                // The 15 digits of the very largest doubles round up past the largest one.
                double back;
                if (std::fabs(real) >= 1e308 && !ParseReal(text, back))
                    throw Refusal(def, t, rootRecord, "значение", "слишком велико (" + text + ").");
                return Slot(text);
            }
            case Form::S:
                return Slot(EncodedText(def, std::get<std::string>(value), t, rootRecord));
            // W records are written by Records and never reach here.
            case Form::W:
                break;
        }
    }

    // "Проект не сохранён: текст поля «название кабеля» ГРЩ 1 длиннее 254 байт."
    static SaveFailure Refusal(const RecordDef& def, const WriteTargets& t, bool rootRecord,
                               const char* what, const std::string& why) {
        // Prefixes the message with what failed, then the field's title, its owner and the reason.
        return SaveFailure{std::string("Проект не сохранён: ") + what + " поля «" + def.Title +
                           "» " + OwnerText(t, rootRecord) + " " + why};
    }

    // Checks in this order: the text has no NUL, which would end the slot early; it can be encoded
    // in Windows-1251; and it is at most MaxSlotText bytes once encoded, counted in bytes rather
    // than characters. The returned reference is to encoded_ and stays valid only until the next
    // text record.
    const std::string& EncodedText(const RecordDef& def, const std::string& text,
                                   const WriteTargets& t, bool rootRecord) {
        const auto fail = [&](const char* why) {
            return Refusal(def, t, rootRecord, "текст", why);
        };
        if (text.find('\0') != std::string::npos) throw fail("содержит нулевой символ.");
        if (!Cp1251Codec::Get().Encode(text, encoded_))
            throw fail("нельзя записать в кодировке Windows-1251.");
        if (encoded_.size() > static_cast<size_t>(MaxSlotText)) throw fail("длиннее 254 байт.");
        return encoded_;
    }

    ByteSink& sink_;
    std::string encoded_;
};

// The tree as the writer walks it: every chain in order, to its end.
struct PanelItems {
    // Non-owning pointers into the tree, so the tree must stay unchanged while these lists are in
    // use.
    const TSitid* panel;
    std::vector<TCxemaGrupd*> scheme;
    std::vector<TFasaGrup1d*> single;
    std::vector<TFasaGrup2d*> two;
    std::vector<TFasaGrup3d*> three;
};
struct SwitchboardItems {
    const TGrsed* switchboard;
    std::vector<PanelItems> panels;
};

// Walks each chain with INT_MAX as the limit, so it takes every element up to the chain's end. The
// counts written to the file are the sizes of these lists, not the counts stored in the records.
std::vector<SwitchboardItems> CollectTree(const TGrsed& root) {
    std::vector<SwitchboardItems> out;
    for (TGrsed* sw : chains::Elements(root.Switchboards, chains::SwitchboardLink{}, INT_MAX)) {
        SwitchboardItems& s = out.emplace_back(SwitchboardItems{sw, {}});
        for (TSitid* panel : chains::Elements(sw->Panels, chains::PanelLink{}, INT_MAX)) {
            s.panels.push_back(PanelItems{
                panel, chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, INT_MAX),
                chains::Elements(panel->SinglePhaseGroups, chains::SinglePhaseLink{}, INT_MAX),
                chains::Elements(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, INT_MAX),
                chains::Elements(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, INT_MAX)});
        }
    }
    return out;
}

// Predicts the file size for this tree; it is used only to reserve the vector. One switchboard
// with one panel holding two scheme records gives 11 + 21 + 44 + 2·17 = 110 slots and 1 + 1 + 4 =
// 6 words.
long long FileSize(const std::vector<SwitchboardItems>& tree) {
    // The one fixed word is the header's switchboard count.
    long long slots = kFixedSlots, words = 1;
    for (const SwitchboardItems& s : tree) {
        slots += kSwitchboardSlots;
        words += 1;
        for (const PanelItems& p : s.panels) {
            slots += kPanelSlots + kGroupSlots[0] * static_cast<long long>(p.scheme.size()) +
                     kGroupSlots[1] * static_cast<long long>(p.single.size()) +
                     kGroupSlots[2] * static_cast<long long>(p.two.size()) +
                     kGroupSlots[3] * static_cast<long long>(p.three.size());
            // Each panel has four group counts in B3.
            words += 4;
        }
    }
    return slots * SlotSize + words * kWordSize;
}

// ---------------------------------------------------------------------------------------------
// Files

// A file's bytes in a buffer that is not cleared first: every byte the loader reads is one the
// file gave. For a file that changed while it was read through the window below.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};

// Reads until a read returns less than the room left, doubling the buffer whenever it fills up, so
// a file that grows while it is read is still read to its end.
bool ReadWholeFile(const std::string& path, FileBytes& bytes) {
    platform::ReadingFile file;
    if (!file.Open(path)) return false;
    // One byte more than the file: the read that finds the end needs room, and a full buffer
    // means the file grew meanwhile.
    std::size_t capacity = file.Size() + 1;
    std::unique_ptr<char[]> data(new char[capacity]);
    size_t done = 0;
    for (;;) {
        // For example, a 100-byte file gets 101 bytes of room; if all 101 bytes fill, the buffer
        // grows to 202 and reading resumes at offset 101.
        if (done == capacity) {
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), data.get(), done);
            data = std::move(larger);
            capacity *= 2;
        }
        const long long n = file.ReadAt(done, data.get() + done, capacity - done);
        // A failed read is reported to callers the same way as a file that cannot be opened.
        if (n < 0) return false;
        done += static_cast<size_t>(n);
        if (done < capacity) break;  // a read stops short only at the end
    }
    bytes.data = std::move(data);
    bytes.size = done;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

struct DamagedFile {
    // Thrown while reading, carrying the detail that follows "повреждён:" in the message; it is
    // caught where the reading started.
    std::string detail;
};

// The file could not be read on (CannotOpen, as when it cannot be opened).
struct ReadFailure {};

// The file does not end where it did when it was opened: it changed while it was read.
struct FileChanged {};

// A file read through a buffer of bounded size that is reused as the reading moves on: the bytes
// asked for are kept, or read with as many after them as the buffer holds. The reading stops at
// the size the file had when it was opened, the size its counts are checked against.
class FileWindow {
public:
    // A quarter of a megabyte: what is read stays in the processor's cache until it is parsed.
    static constexpr std::size_t kBuffer = std::size_t(1) << 18;

    // Keeps a reference to the opened file, which must outlive the window; the buffer is allocated
    // without being cleared.
    explicit FileWindow(const platform::ReadingFile& file)
        : file_(file), buffer_(new char[kBuffer]) {}

    // Every read through the window is clipped to this size, even if the file has grown since.
    std::size_t Size() const { return file_.Size(); }

    // `data` holds the file's bytes [start, end).
    struct Span {
        const char* data;
        std::size_t start, end;
    };

    // The bytes [pos, pos + n) at least (n at most kBuffer). Throws ReadFailure, or FileChanged
    // where the file ends before them.
    Span Hold(std::size_t pos, std::size_t n) {
        // Nothing is read when the held range already covers the request. Otherwise the held bytes
        // from pos onwards move to the front of the buffer, and the rest is filled from the file,
        // up to a full buffer or the recorded size. For example, when [0, 262144) is held and 100
        // bytes are asked for at 262100, the 44 held bytes move to the front and the read starts
        // at 262144.
        const std::size_t end = start_ + held_;
        if (pos < start_ || pos + n > end) {
            std::size_t kept = 0;
            if (pos >= start_ && pos < end) {
                kept = end - pos;
                std::memmove(buffer_.get(), buffer_.get() + (pos - start_), kept);
            }
            start_ = pos;
            held_ = kept;
            // Nothing is read past the recorded size, so a request beyond it fails below as
            // FileChanged.
            const std::size_t wanted = pos < Size() ? std::min(kBuffer, Size() - pos) : 0;
            if (held_ < wanted) {
                const long long got =
                    file_.ReadAt(start_ + held_, buffer_.get() + held_, wanted - held_);
                // One read call. If it brings back fewer bytes than the request needs, the file is
                // taken to have shrunk.
                if (got < 0) throw ReadFailure{};
                held_ += static_cast<std::size_t>(got);
            }
            if (held_ < n) throw FileChanged{};
        }
        return Span{buffer_.get(), start_, start_ + held_};
    }

    // The file ends where it did when it was opened: its last byte is there and none after it.
    bool EndsAtItsSize() const {
        // Asks for two bytes starting at the last one. Exactly one byte back means the last byte
        // is still there and nothing follows it; an empty file must give none at offset 0.
        char probe[2];
        const std::size_t size = Size();
        const long long got = file_.ReadAt(size > 0 ? size - 1 : 0, probe, 2);
        if (got < 0) throw ReadFailure{};
        return got == (size > 0 ? 1 : 0);
    }

private:
    const platform::ReadingFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t start_ = 0;  // the file offset of buffer_[0]
    // The number of valid bytes from buffer_[0].
    std::size_t held_ = 0;
};

// The records the reader fills at one step, and where they are, for the messages.
struct ReadTargets {
    // As with WriteTargets, only the pointers of the current block are set, and Assign
    // dereferences the matching one without checking it.
    ProjectFileExtras* extras = nullptr;
    TGrsed* grsed = nullptr;
    TSitid* panel = nullptr;
    TCxemaGrupd* scheme = nullptr;
    TFasaGrup1d* single = nullptr;
    TFasaGrup2d* two = nullptr;
    TFasaGrup3d* three = nullptr;
    int switchboardPlace = 0;  // 1-based places in the file
    int panelPlace = 0;
    int groupPlace = 0;
};

// Empty for header and trailer records. The fifth scheme record of the third panel of the second
// switchboard gives " (ГРЩ 2, щит 3, группа 5)". These are places in the file, not numbers stored
// in the records, because those may not have been read yet.
std::string PlaceText(const ReadTargets& t) {
    static const char* const kGroupKinds[] = {"группа", "однофазная запись", "двухфазная запись",
                                              "трёхфазная запись"};
    if (t.switchboardPlace == 0) return "";
    std::string text = " (ГРЩ " + platform::IntToStr(t.switchboardPlace);
    if (t.panelPlace > 0) text += ", щит " + platform::IntToStr(t.panelPlace);
    const int kind = t.scheme ? 0 : t.single ? 1 : t.two ? 2 : t.three ? 3 : -1;
    if (kind >= 0)
        text += std::string(", ") + kGroupKinds[kind] + " " + platform::IntToStr(t.groupPlace);
    return text + ")";
}

// Converts the parsed value to the member's own type. Strings are moved; integers and reals are
// cast from the long long or long double the parser produced. Any other member is an array, whose
// element at the definition's index is set, and at() checks that index.
template <class R>
void AssignTo(const FieldOf<R>& field, R& record, FieldValue&& value) {
    std::visit(
        [&](auto member) {
            auto& v = record.*member;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                v = std::move(std::get<std::string>(value));
            } else if constexpr (std::is_integral_v<V>) {
                v = static_cast<V>(std::get<long long>(value));
            } else if constexpr (std::is_floating_point_v<V>) {
                v = static_cast<V>(std::get<long double>(value));
            } else {
                const auto i = static_cast<size_t>(field.Index);
                v.at(i) = static_cast<typename V::value_type>(std::get<long double>(value));
            }
        },
        field.Ptr);
}

// Moves the value into the field: a decoded text is not copied again.
void Assign(const RecordDef& def, ReadTargets& t, FieldValue&& value) {
    // Chooses the target record by the type of the definition's field and moves the value into it.
    const auto to = [&](const auto& field, auto& record) {
        AssignTo(field, record, std::move(value));
    };
    std::visit(Overloaded{
                   [&](const FieldOf<ProjectFileExtras>& f) { to(f, *t.extras); },
                   [&](const FieldOf<ProjectStamp>& f) { to(f, t.extras->Stamp); },
                   [&](const FieldOf<TGrsed>& f) { to(f, *t.grsed); },
                   [&](const FieldOf<TSitid>& f) { to(f, *t.panel); },
                   [&](const FieldOf<TCxemaGrupd>& f) { to(f, *t.scheme); },
                   [&](const FieldOf<TFasaGrup1d>& f) { to(f, *t.single); },
                   [&](const FieldOf<TFasaGrup2d>& f) { to(f, *t.two); },
                   [&](const FieldOf<TFasaGrup3d>& f) { to(f, *t.three); },
               },
               def.Field);
}

// Told of every record the reader is about to read: its definition, its offset in the file and
// the records it goes into.
using RecordListener = std::function<void(const RecordDef&, size_t, const ReadTargets&)>;

// Reads the records of a file held in memory, or read through a window.
class FileReader {
public:
    // Reading from memory: the whole buffer counts as the held range from the start, so Take never
    // calls the window, which stays null.
    explicit FileReader(std::string_view bytes, const RecordListener* listener = nullptr)
        : data_(bytes.data()), end_(bytes.size()), listener_(listener) {}
    // Reading through a window: end_ starts at 0, so the first Take asks the window for bytes.
    explicit FileReader(FileWindow& window, const RecordListener* listener = nullptr)
        : window_(&window), listener_(listener) {}

    // Reports the record at the current position before it is read; the listing relies on this
    // position being the record's offset.
    void Note(const RecordDef& def, const ReadTargets& t) const {
        if (listener_) (*listener_)(def, pos_, t);
    }

    void Seek(size_t pos) { pos_ = pos; }

    // Little-endian and sign-extended from 32 bits; the bytes FF FF FF FF give -1, which
    // ReadCounts then refuses as a negative count.
    long long Word() {
        const char* bytes = Take(kWordSize);
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        return static_cast<std::int32_t>(v);
    }

    // The text of the next slot, up to its NUL; what follows the NUL is ignored. It stays valid
    // until the next read.
    std::string_view Slot(int record, const ReadTargets& t) {
        // A slot with no NUL anywhere in its SlotSize bytes is damage, reported with its record
        // number and place.
        const char* start = Take(SlotSize);
        const void* nul = std::memchr(start, 0, SlotSize);
        if (!nul)
            throw DamagedFile{"в записи " + platform::IntToStr(record) + PlaceText(t) +
                              " нет завершающего нулевого байта"};
        return std::string_view(start, static_cast<const char*>(nul) - start);
    }

    // Reads the block's records into the targets; count records take `counts` in order (they
    // were read and checked before).
    void Records(Block block, ReadTargets& t, std::initializer_list<long long> counts = {}) {
        // W records are not read again: the reader steps over the word and assigns the count
        // passed in, which ReadCounts read from the same position.
        auto count = counts.begin();
        for (const RecordDef& def : RecordsOf(block)) {
            Note(def, t);
            if (def.TextForm == Form::W) {
                pos_ += kWordSize;
                Assign(def, t, *count++);
            } else {
                Assign(def, t, Parse(def, Slot(def.Number, t), t));
            }
        }
    }

    FieldValue Parse(const RecordDef& def, std::string_view text, const ReadTargets& t) {
        const auto notANumber = [&] {
            std::string shown;
            // The message shows at most the first 40 bytes of the bad text, decoded for display.
            Cp1251Codec::Get().Decode(text.substr(0, 40), shown);
            return DamagedFile{"в записи " + platform::IntToStr(def.Number) + PlaceText(t) +
                               " вместо числа записано \"" + shown + "\""};
        };
        int i = 0;
        double real = 0;
        switch (def.TextForm) {
            case Form::I:
                if (!platform::TryStrToInt(text, i)) throw notANumber();
                return static_cast<long long>(i);
            case Form::b:
                if (!platform::TryStrToInt(text, i)) throw notANumber();
                // Only the low byte is kept, so 257 is stored as 1.
                return static_cast<long long>(i & 0xFF);
            case Form::R:
            case Form::X:
                if (!ParseReal(text, real)) throw notANumber();
                return static_cast<long double>(real);
            case Form::B:
                if (!ParseReal(text, real)) throw notANumber();
                // Any nonzero real counts as 1, so "0,5" is read as 1.
                return static_cast<long long>(real != 0 ? 1 : 0);
            case Form::N:
                // Truncated toward zero, and the result must fit an int: "3,9" gives 3, "-2,5"
                // gives -2, and 3e9 is damage.
                if (!ParseReal(text, real) || !(std::trunc(real) >= INT_MIN) ||
                    !(std::trunc(real) <= INT_MAX))
                    throw notANumber();
                return static_cast<long long>(std::trunc(real));
            case Form::S: {
                std::string decoded;
                Cp1251Codec::Get().Decode(text, decoded);
                return decoded;
            }
            case Form::W:
                break;
        }
        // Reached only for W, which Records never passes here.
        return 0LL;
    }

private:
    // The next n bytes; the reader moves past them. Bytes in memory are all there: the counts
    // were checked against their size before.
    const char* Take(size_t n) {
        // In window mode, a request outside [start_, end_) refreshes the held range. The returned
        // pointer is valid only until the next Take, which may move the buffer's contents.
        if (pos_ < start_ || pos_ + n > end_) {
            const FileWindow::Span span = window_->Hold(pos_, n);
            data_ = span.data;
            start_ = span.start;
            end_ = span.end;
        }
        const char* bytes = data_ + (pos_ - start_);
        pos_ += n;
        return bytes;
    }

    FileWindow* window_ = nullptr;
    const char* data_ = nullptr;  // the bytes [start_, end_) of the file
    size_t start_ = 0;
    size_t end_ = 0;
    size_t pos_ = 0;
    const RecordListener* listener_;
};

// The counts of a file, read and checked against its size before anything is built.
struct FileCounts {
    long long switchboards = 0;
    std::vector<long long> panels;                      // per switchboard
    std::vector<std::array<long long, 4>> groupCounts;  // per panel, in file order
    int trailerSlots = 0;                               // whole trailer slots present
};

// Reads only the count words and checks at each step that the file is large enough for them. It
// divides the room left instead of multiplying the counts, so huge counts cannot overflow. It
// seeks to the header's count word, reads the switchboards' panel counts that follow it, then
// jumps to B3 for the panels' group counts.
FileCounts ReadCounts(FileReader& reader, long long size) {
    const auto sizeMismatch = [&] {
        return DamagedFile{"его размер (" + platform::IntToStr(size) +
                           " байт) не соответствует записанным в нём числам ГРЩ, щитов и групп"};
    };
    const auto negative = [&](int record, long long value) {
        return DamagedFile{"в записи " + platform::IntToStr(record) +
                           " записано отрицательное число элементов (" + platform::IntToStr(value) +
                           ")"};
    };
    FileCounts c;

    // The header is five text slots followed by the switchboard count word.
    const long long headerEnd = 5 * SlotSize + kWordSize;
    if (size < headerEnd) {
        // Names the record where the file breaks off. A file shorter than one slot breaks at
        // record 1; a file with all five slots but not the whole word breaks at record 6.
        const long long record = std::min<long long>(size / SlotSize + 1, 6);
        throw DamagedFile{"он обрывается на записи " + platform::IntToStr(record)};
    }
    reader.Seek(5 * SlotSize);
    c.switchboards = reader.Word();
    if (c.switchboards < 0) throw negative(6, c.switchboards);
    // Each switchboard needs its count word and its B1 and B2 slots.
    const long long perSwitchboard = kWordSize + kSwitchboardSlots * SlotSize;
    // Each switchboard needs its count word and 21 slots. Comparing the count with the remaining
    // room divided by that need rejects any count too large for the file.
    if (c.switchboards > (size - headerEnd) / perSwitchboard) throw sizeMismatch();

    long long panelsTotal = 0;
    // B3 starts after all the Counts words and all the B1 and B2 slots.
    const long long b3 = headerEnd + c.switchboards * perSwitchboard;
    const long long perPanel = 4 * kWordSize + kPanelSlots * SlotSize;
    for (long long i = 0; i < c.switchboards; ++i) {
        const long long n = reader.Word();
        if (n < 0) throw negative(7, n);
        panelsTotal += n;
        // The check runs after each switchboard, so the running total never grows past what the
        // rest of the file can hold.
        if (panelsTotal > (size - b3) / perPanel) throw sizeMismatch();
        c.panels.push_back(n);
    }

    reader.Seek(static_cast<size_t>(b3));
    const long long groupsStart = b3 + panelsTotal * perPanel;
    long long groupSlots = 0;
    c.groupCounts.resize(static_cast<size_t>(panelsTotal));
    for (auto& counts : c.groupCounts) {
        for (int k = 0; k < 4; ++k) {
            // Group counts are read panel after panel in file order, four per panel: scheme,
            // single-, two- and three-phase.
            counts[k] = reader.Word();
            if (counts[k] < 0) throw negative(29 + k, counts[k]);
            groupSlots += kGroupSlots[k] * counts[k];
        }
        if (groupSlots > (size - groupsStart) / SlotSize) throw sizeMismatch();
    }

    // Whatever follows the groups is the trailer: at most six whole slots, with no partial slot.
    const long long rest = size - (groupsStart + groupSlots * SlotSize);
    if (rest > kTrailerSlots * SlotSize) throw sizeMismatch();
    c.trailerSlots = static_cast<int>(rest / SlotSize);
    if (rest % SlotSize != 0)
        throw DamagedFile{"он обрывается на записи " + platform::IntToStr(143 + c.trailerSlots)};
    return c;
}

// Sorts its own copy and reports the smallest number that occurs twice.
void RequireDistinct(std::vector<int> numbers, const std::string& what) {
    std::sort(numbers.begin(), numbers.end());
    const auto twin = std::adjacent_find(numbers.begin(), numbers.end());
    if (twin != numbers.end()) throw DamagedFile{what + platform::IntToStr(*twin)};
}

// Builds the tree of a file whose counts were checked, telling the reader's listener of every
// record. Throws DamagedFile.
ProjectTree BuildTree(FileReader& reader, const FileCounts& c, ProjectFileExtras& extras) {
    // The reader is rewound and the file is read in its own order. Every element is first appended
    // with default values so its chain exists, then filled by one pass per block, in the order the
    // blocks lie in the file.
    ProjectTree root(new TGrsed);
    reader.Seek(0);
    ReadTargets top;
    top.extras = &extras;
    top.grsed = root.get();
    // The header's count record takes the switchboard count that ReadCounts already checked.
    reader.Records(Block::Header, top, {c.switchboards});

    // Switchboards: appended with defaults, then filled block by block.
    const TGrsed switchboardTemplate;
    for (long long i = 0; i < c.switchboards; ++i) root->AddSwitchboard(switchboardTemplate);
    const std::vector<TGrsed*> switchboards =
        chains::Elements(root->Switchboards, chains::SwitchboardLink{}, INT_MAX);
    const auto eachSwitchboard = [&](auto&& step) {
        for (size_t i = 0; i < switchboards.size(); ++i) {
            ReadTargets t;
            t.grsed = switchboards[i];
            t.switchboardPlace = static_cast<int>(i) + 1;
            step(i, t);
        }
    };
    // Three passes over the switchboards, one per block, because each block holds the records of
    // all switchboards before the next block begins.
    eachSwitchboard(
        [&](size_t i, ReadTargets& t) { reader.Records(Block::Counts, t, {c.panels[i]}); });
    eachSwitchboard([&](size_t, ReadTargets& t) { reader.Records(Block::B1, t); });
    eachSwitchboard([&](size_t, ReadTargets& t) { reader.Records(Block::B2, t); });
    {
        std::vector<int> numbers;
        for (const TGrsed* sw : switchboards) numbers.push_back(sw->SwitchboardNumber);
        // Panels are added by switchboard number below, so two switchboards with the same number
        // are refused before that.
        RequireDistinct(numbers, "в нём два ГРЩ с номером ");
    }

    // Panels, appended by switchboard number.
    const TSitid panelTemplate;
    std::vector<std::vector<TSitid*>> panels(switchboards.size());
    for (size_t i = 0; i < switchboards.size(); ++i) {
        // Each panel is added through the root by its switchboard's number; the panels are then
        // listed from that switchboard's own chain.
        for (long long j = 0; j < c.panels[i]; ++j)
            root->AddPanel(switchboards[i]->SwitchboardNumber, panelTemplate);
        panels[i] = chains::Elements(switchboards[i]->Panels, chains::PanelLink{}, INT_MAX);
    }
    // k counts panels across all switchboards, matching the order of c.groupCounts.
    const auto eachPanel = [&](auto&& step) {
        size_t k = 0;
        for (size_t i = 0; i < switchboards.size(); ++i) {
            for (size_t j = 0; j < panels[i].size(); ++j, ++k) {
                ReadTargets t;
                t.panel = panels[i][j];
                t.switchboardPlace = static_cast<int>(i) + 1;
                t.panelPlace = static_cast<int>(j) + 1;
                step(k, t);
            }
        }
    };
    eachPanel([&](size_t k, ReadTargets& t) {
        const auto& g = c.groupCounts[k];
        reader.Records(Block::B3, t, {g[0], g[1], g[2], g[3]});
    });
    eachPanel([&](size_t, ReadTargets& t) { reader.Records(Block::B4, t); });
    eachPanel([&](size_t, ReadTargets& t) { reader.Records(Block::B5, t); });
    for (size_t i = 0; i < switchboards.size(); ++i) {
        std::vector<int> numbers;
        for (const TSitid* panel : panels[i]) numbers.push_back(panel->PanelNumber);
        // Groups are added by panel number, so panel numbers must be unique within a switchboard
        // before that.
        RequireDistinct(numbers, "в ГРЩ " + platform::IntToStr(switchboards[i]->SwitchboardNumber) +
                                     " два щита с номером ");
    }

    // Groups: each panel's records appended with defaults through the root, then read.
    const TCxemaGrupd schemeTemplate;
    const TFasaGrup1d singleTemplate;
    const TFasaGrup2d twoTemplate;
    const TFasaGrup3d threeTemplate;
    size_t k = 0;
    for (size_t i = 0; i < switchboards.size(); ++i) {
        // The root's switchboard cursor is set to this switchboard before CountPanels and the add
        // calls for its panels; Accepted resets the cursors after the build.
        root->Switchboards.Cursor = switchboards[i];
        const int scan = root->CountPanels();
        for (size_t j = 0; j < panels[i].size(); ++j, ++k) {
            TSitid* panel = panels[i][j];
            const auto& g = c.groupCounts[k];
            const int number = panel->PanelNumber;
            for (long long n = 0; n < g[0]; ++n) root->AddCxemaGroup(number, scan, schemeTemplate);
            for (long long n = 0; n < g[1]; ++n) root->AddFasaGroup1(number, scan, singleTemplate);
            for (long long n = 0; n < g[2]; ++n) root->AddFasaGroup2(number, scan, twoTemplate);
            for (long long n = 0; n < g[3]; ++n) root->AddFasaGroup3(number, scan, threeTemplate);

            ReadTargets t;
            t.switchboardPlace = static_cast<int>(i) + 1;
            t.panelPlace = static_cast<int>(j) + 1;
            t.panel = panel;
            const auto readEach = [&](auto& block, auto link, long long count, Block layout,
                                      auto slot) {
                int place = 0;
                // Walks the chain up to the count read from the file and fills each record, giving
                // it its place for the messages.
                for (auto* record : chains::Elements(block, link, static_cast<int>(count))) {
                    ReadTargets rt = t;
                    rt.*slot = record;
                    rt.groupPlace = ++place;
                    reader.Records(layout, rt);
                    if constexpr (std::is_same_v<std::decay_t<decltype(*record)>, TCxemaGrupd>) {
                        // A scheme record's PhaseKind must be from 2 to 4; it is checked right
                        // after the record is read, so the message names its place.
                        if (record->PhaseKind < 2 || record->PhaseKind > 4)
                            throw DamagedFile{"в записи 77" + PlaceText(rt) +
                                              " недопустимое число проводников группы (" +
                                              platform::IntToStr(record->PhaseKind) + ")"};
                    }
                }
            };
            // Each panel's scheme, single-, two- and three-phase records follow one another in
            // this order, which is the order the writer uses.
            readEach(panel->SchemeGroups, chains::SchemeLink{}, g[0], Block::G1,
                     &ReadTargets::scheme);
            readEach(panel->SinglePhaseGroups, chains::SinglePhaseLink{}, g[1], Block::G2,
                     &ReadTargets::single);
            readEach(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, g[2], Block::G3,
                     &ReadTargets::two);
            readEach(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, g[3], Block::G4,
                     &ReadTargets::three);
        }
    }

    // Trailer: as many records as the file holds; an empty record 143 keeps the default.
    const std::span<const RecordDef> trailer = RecordsOf(Block::Trailer);
    // Only the trailer slots the file holds are read; the rest keep their defaults.
    for (int n = 0; n < c.trailerSlots; ++n) {
        const RecordDef& def = trailer[static_cast<size_t>(n)];
        reader.Note(def, top);
        const std::string_view text = reader.Slot(def.Number, top);
        // Only the real record 143 is skipped when empty; an empty text record still sets an empty
        // string.
        if (def.TextForm == Form::R && text.empty()) continue;
        Assign(def, top, reader.Parse(def, text, top));
    }
    return root;
}

// Hands every stored cable table name to `open`, in the order the tables are attached: the
// switchboards' feeders, the panels' feeders, the scheme records. Stops at the first false.
// The chains are walked in place: a list of a large project's scheme records would be built
// only to be walked once.
bool OpenCableTables(TGrsed& root, const std::function<bool(const CableTableRequest&)>& open) {
    // Each request carries the table name, the one record that uses it and the root; the other
    // record pointers are null, which is how AttachSections tells the cases apart.
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next)
        if (!open({sw->SwitchboardTable, sw, nullptr, nullptr, &root})) return false;
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next)
        for (TSitid* panel = sw->Panels.First; panel; panel = panel->Panels.Next)
            if (!open({panel->CurrentTableName, nullptr, panel, nullptr, &root})) return false;
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next)
        for (TSitid* panel = sw->Panels.First; panel; panel = panel->Panels.Next)
            for (TCxemaGrupd* group = panel->SchemeGroups.First; group;
                 group = group->SchemeGroups.Next)
                if (!open({group->CableTable, nullptr, nullptr, group, &root})) return false;
    return true;
}

// The element a listed record belongs to, by the numbers and names of the finished tree.
std::string ListedOwner(const ReadTargets& t, const std::vector<TGrsed*>& switchboards) {
    // Runs on the finished tree, unlike PlaceText, which runs while the tree is being read. So it
    // shows switchboard and panel numbers and group names even for records read before those
    // fields, for example "ГРЩ 1, щит 4, группа \"<name>\"".
    if (t.switchboardPlace == 0) return "проект";
    const TGrsed& sw = *switchboards[static_cast<size_t>(t.switchboardPlace) - 1];
    std::string text = "ГРЩ " + platform::IntToStr(sw.SwitchboardNumber);
    if (!t.panel) return text;
    text += ", щит " + platform::IntToStr(t.panel->PanelNumber);
    const auto named = [&](const char* kind, const std::string& name) {
        return text + ", " + kind + " \"" + name + "\"";
    };
    if (t.scheme) return named("группа", t.scheme->GroupName);
    if (t.single) return named("однофазная запись", t.single->GroupName1);
    if (t.two) return named("двухфазная запись", t.two->GroupName2);
    if (t.three) return named("трёхфазная запись", t.three->GroupName3);
    return text;
}

}  // namespace

// The record table, shared with code that shows or checks the layout.
const std::array<RecordDef, RecordCount>& ProjectRecords() {
    return kRecords;
}

namespace {

// The file's records in their order into the sink; the refusal of a value the file cannot hold,
// or "".
std::string WriteProject(const TGrsed& root, const ProjectFileExtras& extras,
                         const std::vector<SwitchboardItems>& tree, ByteSink& sink) {
    // Writes in exactly the order BuildTree reads: header; each switchboard's panel count; all B1,
    // then all B2; all panels' group counts; all B4, then all B5; each panel's group records;
    // trailer. A SaveFailure stops the writing and its message is returned. Bytes already in the
    // sink are left for the caller to discard.
    FileWriter writer(sink);
    try {
        const long long switchboards = static_cast<long long>(tree.size());
        WriteTargets top;
        top.extras = &extras;
        top.grsed = &root;
        writer.Records(Block::Header, top, {switchboards});
        for (const SwitchboardItems& s : tree)
            writer.Records(Block::Counts, {}, {static_cast<long long>(s.panels.size())});
        for (const Block block : {Block::B1, Block::B2}) {
            for (const SwitchboardItems& s : tree) {
                WriteTargets t;
                t.grsed = s.switchboard;
                // Every switchboard's record 10 carries the number of switchboards written.
                writer.Records(block, t, {}, &switchboards);
            }
        }
        for (const SwitchboardItems& s : tree) {
            for (const PanelItems& p : s.panels) {
                writer.Records(
                    Block::B3, {},
                    {static_cast<long long>(p.scheme.size()),
                     static_cast<long long>(p.single.size()), static_cast<long long>(p.two.size()),
                     static_cast<long long>(p.three.size())});
            }
        }
        for (const Block block : {Block::B4, Block::B5}) {
            for (const SwitchboardItems& s : tree) {
                for (const PanelItems& p : s.panels) {
                    WriteTargets t;
                    t.panel = p.panel;
                    writer.Records(block, t);
                }
            }
        }
        for (const SwitchboardItems& s : tree) {
            for (const PanelItems& p : s.panels) {
                WriteTargets t;
                t.panel = p.panel;
                const auto writeEach = [&](const auto& records, Block block, auto slot) {
                    for (const auto* record : records) {
                        WriteTargets rt = t;
                        rt.*slot = record;
                        writer.Records(block, rt);
                    }
                };
                writeEach(p.scheme, Block::G1, &WriteTargets::scheme);
                writeEach(p.single, Block::G2, &WriteTargets::single);
                writeEach(p.two, Block::G3, &WriteTargets::two);
                writeEach(p.three, Block::G4, &WriteTargets::three);
            }
        }
        // The trailer uses the root and the extras, so the stamp and record 143 come from the top
        // targets.
        writer.Records(Block::Trailer, top);
    } catch (const SaveFailure& failure) {
        return failure.message;
    }
    return {};
}

}  // namespace

// Returns the whole file in `bytes` and an empty text, or an empty vector and the refusal.
std::string BuildProjectFile(const TGrsed& root, const ProjectFileExtras& extras,
                             std::vector<char>& bytes) {
    const std::vector<SwitchboardItems> tree = CollectTree(root);
    VectorSink sink(bytes, static_cast<std::size_t>(FileSize(tree)));
    std::string error = WriteProject(root, extras, tree, sink);
    if (!error.empty()) bytes.clear();
    return error;
}

std::string SaveProjectFile(const std::string& path, const TGrsed& root,
                            const ProjectFileExtras& extras) {
    const std::vector<SwitchboardItems> tree = CollectTree(root);
    // Bytes reach the ReplacingFile as the buffer fills, and only Commit makes them the file at
    // path.
    platform::ReplacingFile file(path);
    StreamSink sink(file);
    // A refused project leaves no file behind: the temporary one goes with `file`.
    std::string error = WriteProject(root, extras, tree, sink);
    if (!error.empty()) return error;
    // Writes the last partial buffer; an error kept from any earlier write also comes out here.
    int failed = sink.Flush();
    if (failed == 0) failed = file.Commit();
    if (failed != 0)
        return "Не удалось записать файл \"" + path + "\": " + platform::SystemErrorText(failed) +
               ".";
    return {};
}

namespace {

// The result for a file that cannot be opened or read.
LoadResult Unreadable() {
    LoadResult result;
    result.Status = LoadStatus::CannotOpen;
    result.Message = CannotOpenMessage;
    return result;
}

// The message for a damaged file, such as "Файл \"<path>\" повреждён: в нём два ГРЩ с номером 3."
LoadResult Damaged(const std::string& path, const DamagedFile& damage) {
    LoadResult result;
    result.Status = LoadStatus::Damaged;
    result.Message = "Файл \"" + path + "\" повреждён: " + damage.detail + ".";
    return result;
}

// The tree of a whole file, once its references to the reference tables are accepted.
LoadResult Accepted(ProjectTree root, ProjectFileExtras extras, const LoadHooks& hooks) {
    // References to the reference tables, checked once the whole file is read.
    LoadResult result;
    // An empty transformer name is not checked. A hook that returns false stops the loading, and
    // the result carries no tree.
    if (hooks.CheckTransformer && !root->TransformerName.empty() &&
        !hooks.CheckTransformer(root->TransformerName)) {
        result.Status = LoadStatus::Stopped;
        return result;
    }
    if (hooks.OpenCableTable && !OpenCableTables(*root, hooks.OpenCableTable)) {
        result.Status = LoadStatus::Stopped;
        return result;
    }

    // Cursors moved during the build are reset before the tree is handed out.
    root->ResetCursors();
    result.Status = LoadStatus::Loaded;
    result.Root = std::move(root);
    result.Extras = std::move(extras);
    return result;
}

}  // namespace

// Loads from bytes already in memory. Counts are checked against the buffer's size, and after that
// every read stays inside it.
LoadResult ReadProjectFile(std::string_view bytes, const std::string& path,
                           const LoadHooks& hooks) {
    ProjectFileExtras extras;
    ProjectTree root;
    try {
        FileReader reader(bytes);
        root = BuildTree(reader, ReadCounts(reader, static_cast<long long>(bytes.size())), extras);
    } catch (const DamagedFile& damage) {
        return Damaged(path, damage);
    }
    return Accepted(std::move(root), std::move(extras), hooks);
}

// Reads the file through a FileWindow while the tree is built, then confirms the file still ends
// at the size it had when opened. If the file changed during the read, it is read again whole and
// parsed from memory.
LoadResult LoadProjectFile(const std::string& path, const LoadHooks& hooks) {
    ProjectFileExtras extras;
    ProjectTree root;
    try {
        // Read through a window as it is built: the file's bytes are never all in memory.
        platform::ReadingFile file;
        // A file that cannot be opened is reported as unreadable before any window is set up.
        if (!file.Open(path)) return Unreadable();
        FileWindow window(file);
        FileReader reader(window);
        try {
            root =
                BuildTree(reader, ReadCounts(reader, static_cast<long long>(file.Size())), extras);
        } catch (const DamagedFile& damage) {
            // Judged by the size the file had when it was opened, which it must still have.
            if (!window.EndsAtItsSize()) throw FileChanged{};
            return Damaged(path, damage);
        }
        // A successful build is also rejected if the file changed meanwhile, because its counts
        // were checked against the old size.
        if (!window.EndsAtItsSize()) throw FileChanged{};
    } catch (const ReadFailure&) {
        return Unreadable();
    } catch (const FileChanged&) {
        // Read again, whole, as it is now (a file whose size the system does not know before
        // it is read is one such).
        root.reset();
        FileBytes bytes;
        if (!ReadWholeFile(path, bytes)) return Unreadable();
        // The second attempt checks the counts against the bytes actually read and does not look
        // at the file again.
        return ReadProjectFile(bytes.View(), path, hooks);
    }
    return Accepted(std::move(root), std::move(extras), hooks);
}

// Builds the tree with a listener that notes each record's definition, offset and targets, then
// describes every record with its raw text. A damaged file returns its message and leaves
// `records` empty.
std::string ListFileRecords(std::string_view bytes, std::vector<FileRecord>& records) {
    records.clear();
    struct Seen {
        const RecordDef* def;
        size_t offset;
        ReadTargets at;
    };
    std::vector<Seen> seen;
    const RecordListener listener = [&](const RecordDef& def, size_t offset, const ReadTargets& t) {
        seen.push_back({&def, offset, t});
    };
    ProjectFileExtras extras;
    ProjectTree root;
    try {
        FileReader reader(bytes, &listener);
        root = BuildTree(reader, ReadCounts(reader, static_cast<long long>(bytes.size())), extras);
    } catch (const DamagedFile& damage) {
        return "файл повреждён: " + damage.detail + ".";
    }

    const std::vector<TGrsed*> switchboards =
        chains::Elements(root->Switchboards, chains::SwitchboardLink{}, INT_MAX);
    records.reserve(seen.size());
    for (const Seen& s : seen) {
        FileRecord& r = records.emplace_back();
        r.Def = s.def;
        r.Offset = s.offset;
        // Word records take kWordSize bytes and every other record takes one slot.
        r.Size = s.def->TextForm == Form::W ? kWordSize : SlotSize;
        r.SwitchboardPlace = s.at.switchboardPlace;
        r.PanelPlace = s.at.panelPlace;
        // GroupKind is 1 to 4 for scheme, single-, two- and three-phase records, and 0 for all
        // others.
        r.GroupKind = s.at.scheme ? 1 : s.at.single ? 2 : s.at.two ? 3 : s.at.three ? 4 : 0;
        r.GroupPlace = s.at.groupPlace;
        r.Owner = ListedOwner(s.at, switchboards);
        if (s.def->TextForm == Form::W) {
            // Word records are read again from their offset by a fresh reader over the same bytes.
            FileReader reader(bytes);
            reader.Seek(s.offset);
            r.Text = platform::IntToStr(reader.Word());
        } else {
            const std::string_view slot = bytes.substr(s.offset, SlotSize);
            // Shows the text up to the slot's NUL, decoded; the bytes after the NUL are not shown.
            Cp1251Codec::Get().Decode(slot.substr(0, slot.find('\0')), r.Text);
        }
    }
    return {};
}

// Checks a text before it enters the model, with the same limits the writer applies to text
// records: no NUL, convertible to Windows-1251, and at most MaxSlotText bytes once converted.
// Returns an empty text when none of these fails.
std::string EntryTextProblem(const std::string& text, const std::string& subject) {
    std::string encoded;
    if (text.find('\0') != std::string::npos || !platform::Utf8ToCp1251(text, encoded))
        return subject + " содержит символы, которые нельзя сохранить в файле проекта.";
    if (encoded.size() > static_cast<size_t>(MaxSlotText))
        return subject + " длиннее " + platform::IntToStr(MaxSlotText) +
               " символов: столько нельзя сохранить в файле проекта.";
    return std::string();
}

}  // namespace projectfile
