/*
 * Checks how records are written to JSON and read back, and the ordered map that keeps their keys
 * in place. The records at the top each declare their members with a macro, and between them they
 * cover renamed keys, base classes, subtypes chosen by a key, tolerant members and the short forms
 * of tuning files. Many tests compare the text written from a record, as that shows values, order
 * and omissions at once. Reading has a lenient way and a strict one for clients, and the same
 * record goes through both.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "platform/base/curve.h"
#include "platform/base/date_time.h"
#include "platform/base/json_record.h"

namespace NORV {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

BOOST_DEFINE_ENUM_CLASS(Shade, Red, Blue)

struct Item {
    std::string id;
};
DEFINE_JSON(Item, (), (id), .Rename(&R::id, "ID"));

struct Offer : Item {
    int64_t ticks = 0;
    float price = 1;
    bool isOpen = true;
    Shade shade = Shade::Red;
    std::optional<int> limit;
    std::vector<Item> items;
    OrderedMap<Shade, int> stock;
    int cached = 7;
};
// The cached member is left out of the list, so it is neither written nor read and keeps its 7
// whatever the text says.
DEFINE_JSON(Offer, (Item), (ticks, price, isOpen, shade, limit, items, stock));

struct Step {
    // The virtual destructor makes the type polymorphic, which the dynamic_cast in the test needs.
    virtual ~Step() = default;
    float delay = 0;
};
struct Drive : Step {
    int speed = 0;
};
// The two definitions name each other, one as base and one as subtype, so this one is declared
// ahead.
DECLARE_JSON(Step);
DEFINE_JSON(Drive, (Step), (speed));
DEFINE_JSON(Step, (), (delay), .TypeKey("type", "Unknown step: ").Subtype<Drive>("Drive"));

struct Tolerant {
    // Runs after loading, so it counts what was kept and not what was sent.
    void CountShades() { shadeCount = static_cast<int>(stores.size()); }

    Shade shade = Shade::Blue;
    OrderedMap<Shade, std::string> stores;
    Item nested;
    int version = 0;
    int shadeCount = 0;
};
DEFINE_JSON(Tolerant, (), (shade, stores, nested, version),
            .SafeEnum(&R::shade)
                .SafeEnumKeys(&R::stores)
                .AsText(&R::nested)
                .Required(&R::version)
                .AfterLoad<&R::CountShades>());

struct Assorted {
    Vector3 point;
    Quaternion turn;
    Color color;
    DateTime at;
    AnimationCurve curve;
    std::map<int, std::set<std::string>> tags;
    std::vector<bool> flags;
    std::array<uint8_t, 2> bytes{};
    Json raw;
};
DEFINE_JSON(Assorted, (), (point, turn, color, at, curve, tags, flags, bytes, raw));

// Gives the message of a failed read, or an empty string when the text could be read.
template <class T>
std::string ErrorOf(std::string_view text) {
    std::string error;
    TryFromJson<T>(text, &error);
    return error;
}

TEST(Json, WritesInDeclaredOrderWithExactNumbers) {
    // The ticks are beyond 2^53, so a detour through double would lose the last digit. The float
    // must come out as 0.1 and not with the digits of its nearest double.
    const Offer offer{
        {"a"}, 638'000'000'000'000'001, 0.1f, true, Shade::Blue, {}, {}, {{Shade::Blue, 2}, {Shade::Red, 1}}};
    const std::string text = ToJson(offer);
    EXPECT_EQ(text, R"({"ID":"a","ticks":638000000000000001,"price":0.1,"isOpen":true,"shade":1,"limit":null,)"
                    R"("items":[],"stock":{"Blue":2,"Red":1}})");
    EXPECT_EQ(ToJson(FromJson<Offer>(text)), text);
    EXPECT_THAT(ToJson(Offer{}, {.omitNulls = true, .enumsByName = true}),
                HasSubstr(R"("price":1.0,"isOpen":true,"shade":"Red","items")"));
}

TEST(Json, OmitsOnlyTheDefaultsThatReadBackTheSame) {
    Offer offer;
    offer.isOpen = false;
    // False is the plain default of a bool, but the field starts as true, so leaving it out would
    // read back wrongly. The price is written too, as its 1 is not the plain default of a number.
    EXPECT_EQ(ToJson(offer, {.omitDefaults = true}), R"({"price":1.0,"isOpen":false,"items":[],"stock":{}})");
}

TEST(Json, ReadingIsLenientAboutCaseNullsAndUnknownMembers) {
    // Names match whatever their case, numbers and text convert into each other, and unknown
    // members are passed over.
    const auto offer = FromJson<Offer>(R"({"id":5,"TICKS":"12","shade":"blue","items":null,"cached":1,"new":[{}]})");
    EXPECT_EQ(offer.id, "5");
    EXPECT_EQ(offer.ticks, 12);
    EXPECT_EQ(offer.shade, Shade::Blue);
    EXPECT_EQ(offer.price, 1);
    EXPECT_EQ(offer.cached, 7);
}

TEST(Json, ALaterDuplicateWinsAndIndentingKeepsTheOrder) {
    const auto offer = FromJson<Offer>(R"({"price":1,"stock":{"Blue":1,"Red":3,"Blue":2},"price":2})");
    EXPECT_EQ(offer.price, 2);
    // Blue keeps the place of its first appearance and takes the value of its last.
    EXPECT_EQ(ToJson(offer.stock), R"({"Blue":2,"Red":3})");
    EXPECT_EQ(ToJson(Item{"a"}, {.indented = true}), "{\n  \"ID\": \"a\"\n}");
}

TEST(Json, ErrorsNameThePlace) {
    EXPECT_EQ(ErrorOf<Offer>(R"({"items":[{},{"ID":[]}]})"), "items[1].ID: Expected text, found StartArray.");
    // The number is above 2147483647, the largest a 32-bit int can hold.
    EXPECT_EQ(ErrorOf<Offer>(R"({"limit":3000000000})"), "limit: The number is out of range.");
    EXPECT_THAT(ErrorOf<Offer>("{\n\"ticks\": oops}"), HasSubstr("line 2"));
    // The nesting limit is met at the 129th bracket, so deep input ends in an error and not in a
    // stack overflow.
    EXPECT_THAT(ErrorOf<Json>(std::string(10'000, '[') + std::string(10'000, ']')), HasSubstr("line 1, column 129"));
    EXPECT_THAT(ErrorOf<Offer>(""), HasSubstr("line 1"));
    EXPECT_THAT([] { LoadTuning<Offer>("tuning/absent.json"); },
                testing::ThrowsMessage<JsonError>(HasSubstr("assets/tuning/absent.json")));
    EXPECT_THROW(FromJson<Offer>(R"({"prise":2})", {.rejectUnknownKeys = true}), JsonError);
}

TEST(Json, GoesOnAfterABadMemberWhenAsked) {
    std::vector<std::string> paths;
    const auto offer = FromJson<Offer>(R"({"price":"dear","items":[3,{"ID":"b"}],"ticks":4})",
                                       {.onError = [&](const JsonError& error) { paths.push_back(error.Path()); }});
    EXPECT_THAT(paths, ElementsAre("price", "items[0]"));
    EXPECT_EQ(offer.ticks, 4);
    // The element that failed leaves no gap, so the second one sent is now the first.
    EXPECT_EQ(offer.items.at(0).id, "b");
}

TEST(Json, TypeKeyChoosesTheClass) {
    using Steps = std::vector<std::shared_ptr<Step>>;
    const std::string text = R"([{"type":"Drive","delay":0.5,"speed":80},null])";
    const auto steps = FromJson<Steps>(text);
    EXPECT_EQ(dynamic_cast<Drive&>(*steps[0]).speed, 80);
    // The type key is written first, and a null pointer stays in the list as null.
    EXPECT_EQ(ToJson(steps), text);
    EXPECT_EQ(ErrorOf<std::unique_ptr<Step>>("{}"), "Missing type discriminator.");
    EXPECT_EQ(ErrorOf<std::unique_ptr<Step>>(R"({"type":"Fly"})"), "Unknown step: Fly");
}

TEST(Json, SafeMembersTolerateNamesFromANewerServer) {
    const auto record = FromJson<Tolerant>(
        R"({"shade":"Green","stores":{"blue":"b","Lottery":"l"},"nested":"{\"ID\":\"n\"}","version":1})");
    // The unknown Lottery was dropped before the count was taken, which leaves one store.
    EXPECT_EQ(record.shadeCount, 1);
    // An unknown shade falls back to Red and not to the Blue that the field starts with. The
    // nested record is written as text within the text, as it came.
    EXPECT_EQ(ToJson(record), R"({"shade":"Red","stores":{"Blue":"b"},"nested":"{\"ID\":\"n\"}","version":1})");
    EXPECT_EQ(ErrorOf<Tolerant>(R"({"shade":1})"), "shade: Unexpected token type Integer when parsing enum.");
    // Keys match whatever their case, so these two are one key given twice, which even a tolerant
    // member refuses.
    EXPECT_THAT(ErrorOf<Tolerant>(R"({"stores":{"Red":"","red":""}})"), HasSubstr("same key"));
    // The error is about the required member that is absent, not about the number given for the
    // stores.
    EXPECT_THAT(ErrorOf<Tolerant>(R"({"stores":3})"), HasSubstr("'version'"));
}

TEST(Json, ReadsTheShortFormsOfTuningFiles) {
    const auto record = FromJson<Assorted>(R"({"point":[1,2,3],"color":"#FF0000","at":"2030-01-02T03:00:00+03:00",
        "curve":[[0,0],[2,10]],"tags":{"4":["x"]},"flags":[true],"bytes":[1,2],"raw":{"z":1,"a":2}})");
    EXPECT_EQ(record.point, Vector3(1, 2, 3));
    EXPECT_EQ(record.color, Colors::Red);
    // Three in the morning at an offset of three hours is midnight in UTC.
    EXPECT_EQ(record.at, DateTime(2030, 1, 2));
    // A quarter of the way from 0 to 2 gives a quarter of 10. Past the last key the curve holds
    // its last value.
    EXPECT_FLOAT_EQ(record.curve.Evaluate(0.5f), 2.5f);
    EXPECT_EQ(record.curve.Evaluate(9), 10);
    EXPECT_THAT(ToJson(record), HasSubstr(R"("tags":{"4":["x"]},"flags":[true],"bytes":[1,2],"raw":{"z":1,"a":2})"));
    EXPECT_EQ(ToJson(FromJson<Assorted>(ToJson(record))), ToJson(record));
}

TEST(Json, AClientsRecordIsReadOnlyUnderItsExactNamesAndTypesAndNeverWithADoubledKey) {
    // What each text reads as, given as the text that an honest writer would have sent; empty where it is refused.
    const std::vector<std::pair<std::string, std::string>> table{
        {R"({"ID":"a","isOpen":false,"shade":"Blue","stock":{"Blue":1}})",
         R"({"ID":"a","isOpen":false,"shade":1,"stock":{"Blue":1}})"},
        {R"({"id":"a","IsOpen":false,"isopen":false,"Shade":1})", "{}"},
        {R"({"isOpen":0,"ticks":"12","ID":5,"price":"2"})", "{}"},
        {R"({"isOpen":"false","shade":"blue","limit":"3"})", "{}"},
        {R"({"stock":{"blue":1,"Red":2},"items":[{"id":"x"},{"ID":"y"}]})",
         R"({"stock":{"Red":2},"items":[{},{"ID":"y"}]})"},
        {R"({"isOpen":true,"isOpen":false})", ""},
        {R"({"items":[{"ID":"a"},{"ID":"b","ID":"c"}]})", ""},
        {R"({"stock":{"Blue":1,"Blue":2}})", ""},
    };
    for (const auto& [sent, readsAs] : table) {
        SCOPED_TRACE(sent);
        if (readsAs.empty()) {
            EXPECT_THROW(FromClientJson<Offer>(sent), JsonError);
        } else {
            // Compares the two records by the text written from them, so members that were refused
            // must be at their defaults.
            EXPECT_EQ(ToJson(FromClientJson<Offer>(sent)), ToJson(FromJson<Offer>(readsAs)));
        }
    }
    // Values dropped are told of by their place; the members of another object may share a name.
    std::vector<std::string> dropped;
    FromClientJson<Offer>(R"({"items":[{"ID":1},{"ID":"b"}],"ticks":true})",
                          [&](const JsonError& error) { dropped.push_back(error.Path()); });
    EXPECT_THAT(dropped, ElementsAre("items[0].ID", "ticks"));
    // What an honest writer writes reads back whole, nested text and subtypes too.
    const Offer offer{{"a"}, 12, 0.5f, false, Shade::Blue, 3, {{"b"}}, {{Shade::Blue, 2}}};
    EXPECT_EQ(ToJson(FromClientJson<Offer>(ToJson(offer))), ToJson(offer));
    EXPECT_EQ(FromClientJson<Tolerant>(R"({"nested":"{\"ID\":\"n\"}","version":1})").nested.id, "n");
    // A doubled key spoils only the nested text: that member stays empty and the record around it
    // is still read.
    EXPECT_EQ(FromClientJson<Tolerant>(R"({"nested":"{\"ID\":\"n\",\"ID\":\"m\"}","version":1})").nested.id, "");
    const auto steps = R"([{"type":"Drive","delay":0.5,"speed":80}])";
    EXPECT_EQ(ToJson(FromClientJson<std::vector<std::shared_ptr<Step>>>(steps)), steps);
}

TEST(OrderedMap, KeepsTheOrderOfFirstAddingThroughRemovalsAndCopies) {
    OrderedMap<std::string, int> map = {{"a", 1}, {"b", 2}, {"c", 3}};
    map.erase("b");
    // After the removal b counts as new and goes to the end, while a is only given another value
    // and keeps its place.
    map["b"] = 4;
    map["a"] = 5;
    EXPECT_THROW(map.Add("c", 6), std::invalid_argument);
    // Moves the contents out and leaves an empty map, so order and lookup must survive the move as
    // well.
    const auto copy = std::exchange(map, {});
    EXPECT_THAT(OrderedMap(copy).Keys(), ElementsAre("a", "c", "b"));
    EXPECT_THAT(copy.Values(), ElementsAre(5, 3, 4));
    EXPECT_EQ(copy.at("b"), 4);
}

TEST(OrderedMap, KeysWithoutAHashWorkTheSameWay) {
    using Cell = std::pair<int, int>;
    // The standard library has no hash for a pair, so the map has to find these keys in another
    // way.
    OrderedMap<Cell, std::string> cells;
    cells[{2, 0}] = "b";
    cells.Add({-1, 3}, "a");
    cells[{2, 0}] = "c";
    EXPECT_THROW(cells.Add({-1, 3}, "x"), std::invalid_argument);
    // The order is that of adding, not a sorted one, which would put -1 first.
    EXPECT_THAT(cells.Keys(), ElementsAre(Cell{2, 0}, Cell{-1, 3}));
    EXPECT_EQ(cells.at({2, 0}), "c");
    cells.erase({2, 0});
    EXPECT_EQ(cells.find({2, 0}), cells.end());
    EXPECT_EQ(cells.size(), 1);
}

}  // namespace
}  // namespace NORV
