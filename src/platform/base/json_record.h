#pragma once

/// `DEFINE_JSON(Type, (bases), (members), options…)`, for `.cpp` files, in the record's namespace. A member that is
/// not listed is ignored; a list holds up to 52. A struct that only one `.cpp` converts needs no `DECLARE_JSON`.
/// Options are chained calls of `JsonSchemaBuilder`, in which `R` stands for the record:
///
///     DEFINE_JSON(Offer, (), (id, rarity, note), .Rename(&R::id, "ID").ByName(&R::rarity).OmitNull(&R::note));
///
/// A base class with a virtual destructor lists the classes that a smart pointer to it may hold:
///
///     DEFINE_JSON(Step, (), (delay), .TypeKey("type").Subtype<Wait>("Wait").Subtype<Drive>(StepType::Drive));

#include <bit>
#include <boost/describe/bases.hpp>
#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <cstddef>
#include <vector>

#include "platform/base/json.h"

namespace NORV {

/// A record's members with their types erased, so that the logic of reading and writing is compiled only once.
class JsonSchema {
public:
    enum MemberFlag : unsigned {
        OmitNull = 1 << 0,
        OmitDefault = 1 << 1,
        Required = 1 << 2,
        ByName = 1 << 3,
        SafeEnum = 1 << 4,
        SafeEnumKeys = 1 << 5,
        AsText = 1 << 6,
        NeverWritten = 1 << 7,
        NeverRead = 1 << 8,
    };

    struct Member {
        std::string_view key;
        ptrdiff_t offset;
        void (*read)(const JsonReader&, void*);
        void (*write)(const JsonWriter&, const void*);
        bool (*isZero)(const void*);
        unsigned flags = 0;
    };
    struct Subtype {
        const JsonSchema& (*schema)();
        ptrdiff_t baseOffset;
        std::string label;
        /// Set when the label is a member of an enumeration.
        std::optional<int64_t> number;
    };
    struct AfterLoadStep {
        ptrdiff_t offset;
        void (*run)(void*);
    };

    JsonSchema(const std::type_info& recordType, void* (*createRecord)(), void (*destroyRecord)(void*));
    JsonSchema(const JsonSchema&);
    ~JsonSchema();

    void AddBase(const JsonSchema& base, ptrdiff_t offset);
    void AddMember(const Member& member);
    void AddSubtype(Subtype subtype);
    void AddAfterLoad(void (*run)(void*));
    void FlagAllMembers(MemberFlag flag);
    Member& MemberAt(ptrdiff_t offset);

    const std::type_info& type;
    /// Null for an abstract class.
    void* (*create)();
    void (*destroy)(void*);
    std::vector<Member> members;
    std::vector<Subtype> subtypes;
    std::vector<AfterLoadStep> afterLoad;
    std::string_view typeKey;
    std::string_view unknownTypeMessage = "Unknown type: ";
};

namespace Detail {

/// A pointer to a data member is the member's offset on every platform we build for; `bit_cast` checks the size.
template <class Class, class M>
ptrdiff_t OffsetOf(M Class::* member) {
    return std::bit_cast<ptrdiff_t>(member);
}
template <class Base, class Derived>
ptrdiff_t BaseOffset() {
    return OffsetOf<Derived, char>(std::bit_cast<char Base::*>(ptrdiff_t{0}));
}

template <class M>
struct MemberCodec {
    static void Read(const JsonReader& in, void* value) { ReadJson(in, *static_cast<M*>(value)); }
    static void Write(const JsonWriter& out, const void* value) { WriteJson(out, *static_cast<const M*>(value)); }
    static bool IsZero(const void* erased) {
        const M& value = *static_cast<const M*>(erased);
        if constexpr (std::is_scalar_v<M> || std::is_same_v<M, std::string> || std::is_same_v<M, DateTime>) {
            return value == M{};
        } else if constexpr (std::is_same_v<M, Json>) {
            return value.is_null();
        } else if constexpr (JsonPointer<M> || requires { value.has_value(); }) {
            return !value;
        } else {
            return false;
        }
    }
};

}  // namespace Detail

template <class R>
class JsonSchemaBuilder {
public:
    template <template <class...> class Bases, class... B, template <class...> class Members, class... M>
    JsonSchemaBuilder(Bases<B...>, Members<M...>) : m_Schema(typeid(R), Creator(), Destroyer()) {
        (m_Schema.AddBase(JsonSchemaOf(JsonTag<typename B::type>{}), Detail::BaseOffset<typename B::type, R>()), ...);
        (AddMember(M::name, M::pointer), ...);
    }

    template <class M, class C>
    JsonSchemaBuilder& Rename(M C::* member, std::string_view key) {
        Find(member).key = key;
        return *this;
    }
    /// These take one or several members.
    JsonSchemaBuilder& OmitNull(auto... members) { return Flag(JsonSchema::OmitNull, members...); }
    JsonSchemaBuilder& OmitDefault(auto... members) { return Flag(JsonSchema::OmitDefault, members...); }
    JsonSchemaBuilder& Required(auto... members) { return Flag(JsonSchema::Required, members...); }
    /// Enumerations in the member, at any depth, are written as names.
    JsonSchemaBuilder& ByName(auto... members) { return Flag(JsonSchema::ByName, members...); }
    /// By name, and a name we do not know reads as the zero member.
    JsonSchemaBuilder& SafeEnum(auto... members) { return Flag(JsonSchema::SafeEnum, members...); }
    /// A map keyed by an enumeration drops the keys we do not know.
    JsonSchemaBuilder& SafeEnumKeys(auto... members) { return Flag(JsonSchema::SafeEnumKeys, members...); }
    /// The member travels as a string that holds its JSON.
    JsonSchemaBuilder& AsText(auto... members) { return Flag(JsonSchema::AsText, members...); }
    JsonSchemaBuilder& NeverWritten(auto... members) { return Flag(JsonSchema::NeverWritten, members...); }
    JsonSchemaBuilder& NeverRead(auto... members) { return Flag(JsonSchema::NeverRead, members...); }

    /// `OmitNull` for every member of the record.
    JsonSchemaBuilder& OmitNulls() { return FlagAll(JsonSchema::OmitNull); }

    /// Gives one member its own form: `Read(const JsonReader&, M&)` and `Write(const JsonWriter&, const M&)`.
    template <auto Read, auto Write, class M, class C>
    JsonSchemaBuilder& Convert(M C::* member) {
        Find(member).read = [](const JsonReader& in, void* value) { Read(in, *static_cast<M*>(value)); };
        Find(member).write = [](const JsonWriter& out, const void* value) {
            Write(out, *static_cast<const M*>(value));
        };
        return *this;
    }

    /// `.AfterLoad<&R::Validate>()` calls the method each time the record has been read.
    template <auto Step>
    JsonSchemaBuilder& AfterLoad() {
        m_Schema.AddAfterLoad([](void* record) { std::invoke(Step, *static_cast<R*>(record)); });
        return *this;
    }

    /// The key whose value chooses the class. It is written first, unless the record has such a member itself.
    JsonSchemaBuilder& TypeKey(std::string_view key, std::string_view unknownTypeMessage = "Unknown type: ") {
        m_Schema.typeKey = key;
        m_Schema.unknownTypeMessage = unknownTypeMessage;
        return *this;
    }
    /// Without a label the class is written with all its members, but never chosen.
    template <class Derived>
    JsonSchemaBuilder& Subtype(std::string label = {}) {
        return AddSubtype<Derived>(std::move(label), std::nullopt);
    }
    template <class Derived, Enumeration E>
    JsonSchemaBuilder& Subtype(E label) {
        return AddSubtype<Derived>(EnumName(label), static_cast<int64_t>(label));
    }

    const JsonSchema& Schema() const { return m_Schema; }

private:
    static constexpr bool IsCreatable = std::is_default_constructible_v<R>;

    static auto Creator() -> void* (*)() {
        if constexpr (IsCreatable) return []() -> void* { return new R(); };
        return nullptr;
    }
    static auto Destroyer() -> void (*)(void*) {
        if constexpr (IsCreatable) return [](void* record) { delete static_cast<R*>(record); };
        return nullptr;
    }
    template <class M, class C>
    void AddMember(std::string_view name, M C::* member) {
        using Codec = Detail::MemberCodec<M>;
        m_Schema.AddMember({name, Detail::OffsetOf<R, M>(member), &Codec::Read, &Codec::Write, &Codec::IsZero});
    }
    template <class Derived>
    JsonSchemaBuilder& AddSubtype(std::string label, std::optional<int64_t> number) {
        static_assert(std::has_virtual_destructor_v<R>, "a base record needs a virtual destructor");
        const auto schema = []() -> const JsonSchema& { return JsonSchemaOf(JsonTag<Derived>{}); };
        m_Schema.AddSubtype({schema, Detail::BaseOffset<R, Derived>(), std::move(label), number});
        return *this;
    }
    template <class M, class C>
    JsonSchema::Member& Find(M C::* member) {
        return m_Schema.MemberAt(Detail::OffsetOf<R, M>(member));
    }
    JsonSchemaBuilder& Flag(JsonSchema::MemberFlag flag, auto... members) {
        ((Find(members).flags |= flag), ...);
        return *this;
    }
    JsonSchemaBuilder& FlagAll(JsonSchema::MemberFlag flag) {
        m_Schema.FlagAllMembers(flag);
        return *this;
    }

    JsonSchema m_Schema;
};

}  // namespace NORV

// The schema is never freed: service threads and destructors may still convert while the program exits.
#define DEFINE_JSON(Type, Bases, Members, ...)                                                                   \
    BOOST_DESCRIBE_STRUCT(Type, Bases, Members)                                                                  \
    [[maybe_unused]] const ::NORV::JsonSchema& JsonSchemaOf(::NORV::JsonTag<Type>) {                             \
        using R = Type;                                                                                          \
        using BaseList = decltype(boost_base_descriptor_fn(static_cast<R**>(nullptr)));                          \
        using MemberList = decltype(boost_public_member_descriptor_fn(static_cast<R**>(nullptr)));               \
        static const auto* const schema =                                                                        \
            new ::NORV::JsonSchema(::NORV::JsonSchemaBuilder<R>(BaseList{}, MemberList{}) __VA_ARGS__.Schema()); \
        return *schema;                                                                                          \
    }                                                                                                            \
    static_assert(true)
