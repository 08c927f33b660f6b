/*
 * Builds the run-time description of a class from typed member pointers. PANDAL_REGISTER makes a
 * StaticType() that calls MakeType() on its first use; that fills one static TypeInfo by passing a
 * TypeBuilder to the registration body, then hands it to TypeRegistry. FieldCodec picks the load,
 * text and clone functions for a field's C++ type, and the builder stores a pointer to that
 * description with the member's offset. Operations are kept as raw member-pointer bytes beside a
 * matching call function, which converts the Argument through ArgumentAs() before the call.
 * StaticType() must not be called for a type from within its own registration body, since its
 * static is still being initialised there.
 */
#pragma once
// Registration of fields and operations, next to each type's definition.
//
//   class TaskMaster : public Component {
//       PANDAL_TYPE(TaskMaster)
//       ...
//   };
//   // TaskMaster.cpp
//   PANDAL_REGISTER(TaskMaster, Component)
//   {
//       type.Field("inGameMinute", &TaskMaster::inGameMinute).AtLeast(0)
//           .Field("startHour", &TaskMaster::startHour).Range(0, 23)
//           .Field("speed", &TaskMaster::speed).Positive()
//           .Operation("StartTimer", &TaskMaster::StartTimer);
//
// A range follows the field it holds (numbers, vectors and lists of numbers);
// content outside it is refused at load with the path, like a wrong type.
//   }
//
// Registration is typed: member pointers pick the field kind at compile time,
// so a misspelt member is a compile error and a misspelt name in content a
// located load error.
//
// Sections: codecs for field kinds; argument conversion; TypeBuilder; macros.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Enum.h"
#include "platform/FieldType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/TypeInfo.h"

namespace pandal {

// Names are enough here, because the code that looks inside these classes is templated. The file
// that instantiates it needs the full definition of T, for instance for the is_base_of tests.
class Asset;
class Component;
class SceneObject;

// ---- Codecs -------------------------------------------------------------

template <class X, class Enable = void>
struct FieldCodec; // no codec: this C++ type cannot be a reflected field

const FieldType& BoolFieldType();
const FieldType& IntFieldType();
const FieldType& FloatFieldType();
const FieldType& StringFieldType();
const FieldType& Vec2FieldType();
const FieldType& ColorFieldType();

// Exact types only: a double, a short or a 64-bit member finds no specialisation and fails to
// compile instead of being read through a pointer of the wrong size.
template <> struct FieldCodec<bool> { static const FieldType& Type() { return BoolFieldType(); } };
template <> struct FieldCodec<std::int32_t> { static const FieldType& Type() { return IntFieldType(); } };
template <> struct FieldCodec<float> { static const FieldType& Type() { return FloatFieldType(); } };
template <> struct FieldCodec<std::string> { static const FieldType& Type() { return StringFieldType(); } };
template <> struct FieldCodec<Vec2> { static const FieldType& Type() { return Vec2FieldType(); } };
template <> struct FieldCodec<Color> { static const FieldType& Type() { return ColorFieldType(); } };

namespace detail {
// The helpers down to CloneRef() are not templates: they work on untyped or RefBase pointers, and
// the codecs below pass in whatever depends on the C++ type, such as the EnumInfo or the list's
// resize function.
void LoadEnumField(void* field, const Json& json, LoadContext& context, const std::string& path,
                   const EnumInfo& info);
std::string EnumToText(int value, const EnumInfo& info);
bool EnumFromText(int& value, std::string_view text, const EnumInfo& info, std::string& error);
void LoadRefField(RefBase* field, const FieldType& type, const Json& json, LoadContext& context,
                  const std::string& path);
std::string RefToText(const RefBase& ref);
// The element type is unknown here, so the caller supplies a resize function that casts back to
// the right vector; elements are described by listType.
void LoadListField(void* field, const Json& json, LoadContext& context, const std::string& path,
                   const FieldType& listType, void (*resize)(void*, std::size_t));
std::string ListToText(const void* field, const FieldType& listType);
bool NoFromText(void*, std::string_view, std::string& error);
void CloneRef(RefBase* field, const RefBase& from, const CloneMap& map);
// For values that mean the same in the copy as in the source. The map goes unused, so a type
// holding references needs a clone of its own, or the copy would keep pointing at the source's
// objects.
template <class X>
void CloneValue(void* field, const void* from, const CloneMap&)
{
    *static_cast<X*>(field) = *static_cast<const X*>(from);
}
} // namespace detail

// One codec for all enumerations. Load, text and clone treat the field as an int, and only Info()
// tells one enumeration from another.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // The functions below read and write the field through an int pointer, so a one-byte
    // enumeration would have its neighbouring members overwritten.
    static_assert(sizeof(E) == sizeof(int), "reflected enumerations are int-sized");
    // The null pointer only carries the type E, so that the right EnumInfoOf() is selected at
    // compile time.
    static const EnumInfo& Info() { return EnumInfoOf(static_cast<E*>(nullptr)); }
    static const FieldType& Type()
    {
        // Built once, on first use. The static gives the description a fixed address, which
        // TypeBuilder and list codecs keep as a pointer.
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::Enum;
            t.enumInfo = &Info();
            t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
                detail::LoadEnumField(f, j, c, p, Info());
            };
            t.toText = [](const void* f) { return detail::EnumToText(*static_cast<const int*>(f), Info()); };
            t.fromText = [](void* f, std::string_view text, std::string& error) {
                return detail::EnumFromText(*static_cast<int*>(f), text, Info(), error);
            };
            t.clone = detail::CloneValue<int>;
            return t;
        }();
        return type;
    }
};

// References load by lookup and clone through the map, so unlike plain values they can be
// redirected to the copy of their target.
template <class T>
struct FieldCodec<Ref<T>> {
    static const TypeInfo& Target() { return T::StaticType(); }
    static const FieldType& Type()
    {
        static const FieldType type = [] {
            FieldType t;
            // Anything that is neither a Component nor a SceneObject counts as an asset, so a new
            // kind of referable class needs its own branch before the last one.
            if constexpr (std::is_base_of_v<Component, T>)
                t.kind = FieldKind::ComponentRef;
            else if constexpr (std::is_base_of_v<SceneObject, T>)
                t.kind = FieldKind::ObjectRef;
            else
                t.kind = FieldKind::AssetRef;
            // The function is stored, not its result. A class may hold a Ref to itself, or two
            // classes to each other, and calling StaticType() while one of them is registering
            // would re-enter a static that is still being initialised.
            t.refType = &Target;
            t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
                // The cast goes to Ref<T> first and then converts to RefBase, because a void
                // pointer has lost the information needed to find the base part.
                detail::LoadRefField(static_cast<Ref<T>*>(f), Type(), j, c, p);
            };
            t.toText = [](const void* f) { return detail::RefToText(*static_cast<const Ref<T>*>(f)); };
            t.fromText = detail::NoFromText;
            // Lets code that knows just the FieldType follow the reference without naming T.
            t.deref = [](const void* f) -> Tracked* { return static_cast<const Ref<T>*>(f)->GetTracked(); };
            t.clone = [](void* f, const void* from, const CloneMap& map) {
                detail::CloneRef(static_cast<Ref<T>*>(f), *static_cast<const Ref<T>*>(from), map);
            };
            return t;
        }();
        return type;
    }
};

// Lists are described by their element's codec, so lists of references, enumerations or further
// lists work without extra code. Element access takes the address of an element, which
// std::vector<bool> cannot give.
template <class X>
struct FieldCodec<std::vector<X>> {
    static const FieldType& Type()
    {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::List;
            t.element = &FieldCodec<X>::Type();
            t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
                // Type() is called when the field is loaded, not while this description is being
                // built, so the static is complete by then.
                detail::LoadListField(f, j, c, p, Type(), [](void* v, std::size_t n) {
                    static_cast<std::vector<X>*>(v)->resize(n);
                });
            };
            t.toText = [](const void* f) { return detail::ListToText(f, Type()); };
            t.fromText = detail::NoFromText;
            t.count = [](const void* f) { return static_cast<const std::vector<X>*>(f)->size(); };
            t.resize = [](void* f, std::size_t n) { static_cast<std::vector<X>*>(f)->resize(n); };
            // No bounds check: the index must be below count(). The pointer is good until the
            // vector is next resized.
            t.at = [](void* f, std::size_t i) -> void* { return &(*static_cast<std::vector<X>*>(f))[i]; };
            t.clone = [](void* f, const void* from, const CloneMap& map) {
                auto& to = *static_cast<std::vector<X>*>(f);
                const auto& source = *static_cast<const std::vector<X>*>(from);
                to.resize(source.size());
                // Elements are cloned one by one, since copying the vector whole would leave each
                // reference on its old target. A source of three elements resizes the copy to
                // three, dropping surplus ones.
                for (std::size_t i = 0; i < source.size(); ++i)
                    FieldCodec<X>::Type().clone(&to[i], &source[i], map);
            };
            return t;
        }();
        return type;
    }
};

// ---- Argument conversion ------------------------------------------------

namespace detail {
bool ArgumentToBool(const Argument& argument);
double ArgumentToNumber(const Argument& argument);
std::string ArgumentToText(const Argument& argument);
int ArgumentToEnum(const Argument& argument, const EnumInfo& info);

// A caller's number (a slider's value, a script's text) into the operation's
// type without undefined conversion: clamped to the type, not-a-number as 0.
template <class A>
A NumberAs(double d)
{
    // Must come first: not-a-number fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (d != d)
        return A{};
    constexpr double low = static_cast<double>(std::numeric_limits<A>::lowest());
    constexpr double high = static_cast<double>(std::numeric_limits<A>::max());
    if (d <= low)
        return std::numeric_limits<A>::lowest();
    // Equality has to clamp as well. The largest 64-bit integer rounds up to 2^63 as a double, and
    // casting that value back would overflow.
    if (d >= high)
        return std::numeric_limits<A>::max();
    // Strictly inside the range here, so the cast is defined; integers drop the fraction. For a
    // 32-bit int, 2.9 gives 2, while 3e9 was already clamped to 2147483647.
    return static_cast<A>(d);
}
} // namespace detail

// Turns the loosely typed Argument into an operation's exact parameter type. The order matters:
// bool is also an integral type and would otherwise go through NumberAs().
template <class A>
A ArgumentAs(const Argument& argument)
{
    if constexpr (std::is_same_v<A, bool>)
        return detail::ArgumentToBool(argument);
    else if constexpr (std::is_enum_v<A>)
        return static_cast<A>(detail::ArgumentToEnum(argument, FieldCodec<A>::Info()));
    else if constexpr (std::is_integral_v<A> || std::is_floating_point_v<A>)
        return detail::NumberAs<A>(detail::ArgumentToNumber(argument));
    else if constexpr (std::is_same_v<A, std::string>)
        return detail::ArgumentToText(argument);
    else {
        // Reached when no branch above matched, so an unsupported parameter type stops the build
        // with this text.
        static_assert(std::is_base_of_v<RefBase, A>, "operation arguments: bool, numbers, text, enums, Ref<T>");
        using Target = std::remove_pointer_t<decltype(A{}.Get())>;
        Tracked* target = argument.ref.GetTracked();
        // The argument's type is known only at run time, and the static_cast below does not check
        // it. A target of another class, or none, becomes an empty reference, which the operation
        // must be ready to receive.
        if (target && target->IsA(Target::StaticType()))
            return A(static_cast<Target*>(target));
        return A{};
    }
}

// ---- TypeBuilder --------------------------------------------------------

namespace detail {
using OperationCall = void (*)(const OperationInfo&, Tracked*, const Argument&);
// Shared by every type, so that a type's registration is little code of its own.
void AddField(std::vector<FieldInfo>& to, const char* name, const FieldType* type, void* (*owner)(Tracked*),
              std::ptrdiff_t offset, bool runTime);
void AddOperation(std::vector<OperationInfo>& to, const char* name, const FieldType* argType, OperationCall call,
                  const void* method, std::size_t size);
} // namespace detail

// Fills one TypeInfo through chained calls. Bounds apply to the field declared just before them,
// so the order within a chain carries meaning.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member)
    {
        // The codec is chosen from F, the member's declared type, so changing that type changes
        // how content is read without touching the registration.
        Add(info.fields, name, &FieldCodec<F>::Type(), OffsetOf(member), false);
        lastWasState = false;
        return *this;
    }

    // A run-time field: never authored, but saved with a game and held to its
    // range when a save is loaded. Private members may be named here.
    template <class F>
    TypeBuilder& State(const char* name, F T::*member)
    {
        Add(info.stateFields, name, &FieldCodec<F>::Type(), OffsetOf(member), true);
        lastWasState = true;
        return *this;
    }

    // Inclusive bounds for the field just declared.
    TypeBuilder& Range(double min, double max) { return Bound(min, max, false); }
    // Each bound call sets both ends, so AtLeast(0) followed by AtMost(10) keeps only the upper
    // limit. Use Range(0, 10) for a two-sided bound.
    TypeBuilder& AtLeast(double min) { return Bound(min, std::numeric_limits<double>::infinity(), false); }
    TypeBuilder& AtMost(double max) { return Bound(-std::numeric_limits<double>::infinity(), max, false); }
    // Above zero: sizes, rates, scales.
    TypeBuilder& Positive(double max = std::numeric_limits<double>::infinity()) { return Bound(0, max, true); }
    // Text of the field just declared is shown to the player (a name, a description).
    TypeBuilder& Displayed()
    {
        if (!info.fields.empty())
            info.fields.back().displayed = true;
        return *this;
    }

    // For methods without parameters: the null argument type marks that, and loading a response
    // list refuses an authored argument on such an operation.
    template <class R>
    TypeBuilder& Operation(const char* name, R (T::*method)())
    {
        AddOperation(name, nullptr, method, &CallWithout<R>);
        return *this;
    }

    // One parameter, by value or const reference. Its plain type needs both a FieldCodec and a
    // branch in ArgumentAs(), so a Vec2 parameter has the first but fails to compile on the
    // second.
    template <class R, class A>
    TypeBuilder& Operation(const char* name, R (T::*method)(A))
    {
        using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
        AddOperation(name, &FieldCodec<Plain>::Type(), method, &CallWith<R, A>);
        return *this;
    }

private:
    TypeBuilder& Bound(double min, double max, bool aboveMin)
    {
        // After State("heat", ...) a Range(0, 1) must land in stateFields; looking at fields would
        // change the bounds of an unrelated authored field.
        std::vector<FieldInfo>& declared = lastWasState ? info.stateFields : info.fields;
        if (declared.empty())
            return *this;
        FieldInfo& field = declared.back();
        field.range.min = min;
        field.range.max = max;
        field.range.aboveMin = aboveMin;
        return *this;
    }

    // A data member is its offset in the object (the C++ ABI's member pointer, as gcc and clang lay it out).
    template <class F>
    static std::ptrdiff_t OffsetOf(F T::*member)
    {
        // Guards the memcpy below: on an ABI where the sizes differ, the build stops instead of
        // producing a wrong offset.
        static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is an offset");
        std::ptrdiff_t offset = 0;
        std::memcpy(&offset, &member, sizeof offset);
        return offset;
    }
    // Offsets count from the start of a T, which need not be where its Tracked part begins. The
    // cast makes that adjustment, so it must run before the offset is added.
    static void* Owner(Tracked* object) { return static_cast<T*>(object); }

    void Add(std::vector<FieldInfo>& to, const char* name, const FieldType* type, std::ptrdiff_t offset, bool runTime)
    {
        detail::AddField(to, name, type, &Owner, offset, runTime);
    }

    template <class M>
    void AddOperation(const char* name, const FieldType* argType, M method, detail::OperationCall call)
    {
        // The pointer is stored as bytes, so it must fit the buffer in OperationInfo and survive a
        // bytewise copy.
        static_assert(sizeof(M) <= sizeof(OperationInfo::method) && std::is_trivially_copyable_v<M>);
        detail::AddOperation(info.operations, name, argType, call, &method, sizeof method);
    }

    // M must be exactly the type that was stored. Operation() ensures this by pairing each method
    // with the call function instantiated from the same R and A.
    template <class M>
    static M MethodOf(const OperationInfo& op)
    {
        M method;
        std::memcpy(&method, op.method, sizeof method);
        return method;
    }
    // Has the common OperationCall signature, so any caller's value is ignored. The method's
    // result is discarded, here and in CallWith().
    template <class R>
    static void CallWithout(const OperationInfo& op, Tracked* object, const Argument&)
    {
        (static_cast<T*>(object)->*MethodOf<R (T::*)()>(op))();
    }
    // The converted argument is a temporary that lives until the call returns, so a method taking
    // a const reference must not keep its address.
    template <class R, class A>
    static void CallWith(const OperationInfo& op, Tracked* object, const Argument& argument)
    {
        using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
        (static_cast<T*>(object)->*MethodOf<R (T::*)(A)>(op))(ArgumentAs<Plain>(argument));
    }

    TypeInfo& info;
    // Selects the list Bound() changes. Field() and State() set it; Operation() leaves it alone.
    bool lastWasState = false;
};

namespace detail {
TypeInfo::Category CategoryOf(const TypeInfo* base);
}

// Must run once per type, which the static in StaticType() ensures: another call would run the
// registration body again on the same TypeInfo.
template <class T, class Base>
const TypeInfo& MakeType(const char* name, void (*reflect)(TypeBuilder<T>&))
{
    // Asking for Base::StaticType() initialises the base first, whatever order the source files'
    // statics run in.
    static TypeInfo info(name, &Base::StaticType(), detail::CategoryOf(&Base::StaticType()));
    // An abstract class is registered without a factory, as it cannot be created by itself. Any
    // other class needs a default constructor that MakeType() may call.
    if constexpr (!std::is_abstract_v<T>)
        info.factory = [] { return std::unique_ptr<Tracked>(new T()); };
    if constexpr (std::is_base_of_v<Component, T>) {
        // The type of &T::OnFrame names the class that declares the method. If T merely inherits
        // it, that class is Component and the flag stays false; an override in T or in a class
        // between makes it true. OnFixedStep works the same way.
        info.hasFrame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        info.hasFixedStep = !std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>;
    }
    TypeBuilder<T> builder(info);
    reflect(builder);
    // Registered last, so the registry receives a TypeInfo whose fields and operations are already
    // filled in.
    TypeRegistry::Register(info);
    return info;
}

} // namespace pandal

// ---- Macros ---------------------------------------------------------------

#define PANDAL_TYPE(Type)                                     \
    friend void PandalReflect##Type(::pandal::TypeBuilder<Type>& type); \
                                                              \
public:                                                       \
    static const ::pandal::TypeInfo& StaticType();            \
    const ::pandal::TypeInfo& GetType() const override;

// Ends in a function header, so the braces written after the macro become the registration body,
// with the builder available as "type". The static bool calls StaticType() during start-up, which
// registers the type even if no other code mentions it. Type is pasted into identifiers and must
// be a plain name, used within the class's own namespace to match the friend declared by
// PANDAL_TYPE.
#define PANDAL_REGISTER(Type, Base)                                                         \
    void PandalReflect##Type(::pandal::TypeBuilder<Type>& type);                           \
    const ::pandal::TypeInfo& Type::StaticType()                                           \
    {                                                                                      \
        static const ::pandal::TypeInfo& info =                                            \
            ::pandal::MakeType<Type, Base>(#Type, &PandalReflect##Type);                   \
        return info;                                                                       \
    }                                                                                      \
    const ::pandal::TypeInfo& Type::GetType() const { return StaticType(); }              \
    [[maybe_unused]] static const bool pandalRegistered##Type = (Type::StaticType(), true); \
    void PandalReflect##Type([[maybe_unused]] ::pandal::TypeBuilder<Type>& type)
