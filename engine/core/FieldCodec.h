#pragma once
/// How authored values are read into component fields and how references are remapped in copies.
/// Specialise `FieldCodec<T>` for a new field type (an engine module does so for its asset types);
/// each codec says what it expects, reads a value, and remaps the references it holds.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

/// Maps objects and components of a copied tree to their copies. Anything outside the copied tree
/// maps to null, which means "keep the reference as it is".
class ReferenceRemap {
public:
    virtual ~ReferenceRemap() = default;
    virtual GameObject* mapObject(const GameObject* original) const = 0;
    virtual Component* mapComponent(const Component* original) const = 0;
};

/// What a codec may ask of the loader while reading.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// Records a content error at `at`; reading stops and the load fails with this message.
    virtual void fail(const FieldSource& at, const std::string& message) = 0;
    /// Resolves a reference string: "." or "./A/B" is an object of the template being read (resolved
    /// once the whole tree exists); anything else is the resource path of a template, whose
    /// prototype root is given. `assign` returns false when the object lacks what the field needs;
    /// it is then reported as an error with `wanted` in the message.
    virtual void resolveObject(const FieldSource& at, const std::string& ref, const std::string& wanted,
                               std::function<bool(GameObject*)> assign) = 0;
    /// A shared asset of a kind an engine module registered (e.g. "Material"): `value` is either
    /// a resource path (loaded once and shared) or an inline object (read for this field alone).
    /// Null after a `fail`.
    virtual std::shared_ptr<void> resolveAsset(const FieldSource& value, const std::string& kind) = 0;
};

template <class T, class Enable = void>
struct FieldCodec; // no codec: the field type cannot be authored

namespace detail {
bool expectKind(const FieldSource& s, FieldReadContext& ctx, bool ok, const char* expected);
/// Refuses (through ctx) an integer outside [min, max], which a narrowing would silently change;
/// returns false.
bool refuseInteger(const FieldSource& s, FieldReadContext& ctx, std::int64_t value, std::int64_t min, std::uint64_t max);
/// Refuses (through ctx) a number beyond a float's range: it would become infinity, which
/// poisons every sum and every conversion to an integer downstream.
bool expectFloatRange(const FieldSource& s, FieldReadContext& ctx, double value);
bool readFloats(const FieldSource& s, FieldReadContext& ctx, float* out, std::size_t minCount, std::size_t maxCount,
                const char* expected);
} // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string expected() { return "true or false"; }
    static bool read(const FieldSource& s, bool& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::Bool, "true or false")) return false;
        v = s.asBool();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string expected() { return "an integer"; }
    static bool read(const FieldSource& s, T& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::Integer, "an integer")) return false;
        const std::int64_t n = s.asInteger();
        if (!std::in_range<T>(n))
            return detail::refuseInteger(s, ctx, n, std::int64_t(std::numeric_limits<T>::min()),
                                         std::uint64_t(std::numeric_limits<T>::max()));
        v = T(n);
        return true;
    }
};

/// Enumerations are authored as their integer values.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string expected() { return "an integer (enumeration value)"; }
    static bool read(const FieldSource& s, T& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::Integer, "an integer (enumeration value)"))
            return false;
        v = T(s.asInteger());
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string expected() { return "a number"; }
    static bool read(const FieldSource& s, T& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.isNumber(), "a number")) return false;
        const double d = s.asNumber();
        if constexpr (sizeof(T) < sizeof(double))
            if (!detail::expectFloatRange(s, ctx, d)) return false;
        v = T(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string expected() { return "a string"; }
    static bool read(const FieldSource& s, std::string& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::String, "a string")) return false;
        v = s.asString();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string expected() { return "an array of 2 numbers"; }
    static bool read(const FieldSource& s, Vec2& v, FieldReadContext& ctx) {
        return detail::readFloats(s, ctx, &v.x, 2, 2, "an array of 2 numbers");
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string expected() { return "an array of 3 numbers"; }
    static bool read(const FieldSource& s, Vec3& v, FieldReadContext& ctx) {
        return detail::readFloats(s, ctx, &v.x, 3, 3, "an array of 3 numbers");
    }
};

template <>
struct FieldCodec<Vec4> {
    static std::string expected() { return "an array of 4 numbers"; }
    static bool read(const FieldSource& s, Vec4& v, FieldReadContext& ctx) {
        return detail::readFloats(s, ctx, &v.x, 4, 4, "an array of 4 numbers");
    }
};

/// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string expected() { return "Euler angles in degrees (an array of 3 numbers)"; }
    static bool read(const FieldSource& s, Quat& v, FieldReadContext& ctx);
};

/// Colours: "#RRGGBB", "#RRGGBBAA", or an array of 3 or 4 numbers in [0, 1].
template <>
struct FieldCodec<Color> {
    static std::string expected() { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or 3-4 numbers)"; }
    static bool read(const FieldSource& s, Color& v, FieldReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string expected() { return "an array of " + FieldCodec<T>::expected(); }
    static bool read(const FieldSource& s, std::vector<T>& v, FieldReadContext& ctx) {
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::Array, "an array")) return false;
        std::vector<T> out(s.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!FieldCodec<T>::read(*s.element(i), out[i], ctx)) return false;
        v = std::move(out);
        return true;
    }
    static void remap(std::vector<T>& v, const ReferenceRemap& r) {
        if constexpr (requires(T & e) { FieldCodec<T>::remap(e, r); })
            for (auto& e : v) FieldCodec<T>::remap(e, r);
    }
};

/// References: "." / "./Path/To/Child" inside the same template, or a template's resource path.
/// A component handle takes that component from the referenced object.
template <class T>
struct FieldCodec<Handle<T>> {
    static std::string expected() { return "a reference (\"./Child/Path\" or a template path)"; }
    static bool read(const FieldSource& s, Handle<T>& v, FieldReadContext& ctx) {
        if (s.kind() == FieldSource::Kind::Null) {
            v.reset();
            return true;
        }
        if (!detail::expectKind(s, ctx, s.kind() == FieldSource::Kind::String, "a reference string")) return false;
        Handle<T>* target = &v; // the component outlives the load, so the field address is stable
        const std::string wanted = std::is_same_v<T, GameObject> ? "object" : "component of the referenced type";
        ctx.resolveObject(s, s.asString(), wanted, [target](GameObject* obj) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = obj;
                return obj != nullptr;
            } else {
                T* c = obj ? obj->getComponent<T>() : nullptr;
                *target = c;
                return c != nullptr;
            }
        });
        return true;
    }
    static void remap(Handle<T>& v, const ReferenceRemap& r) {
        T* current = v.get();
        if (!current) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (GameObject* mapped = r.mapObject(current)) v = mapped;
        } else {
            if (Component* mapped = r.mapComponent(current)) v = dynamic_cast<T*>(mapped);
        }
    }
};

/// Names the asset kind of a shared asset type, so `std::shared_ptr<T>` fields can be authored:
///     template <> struct AssetKind<Material> { static constexpr const char* name = "Material"; };
/// The module that owns T registers a reader for that kind with the content library.
template <class T>
struct AssetKind;

template <class T>
    requires requires { AssetKind<T>::name; }
struct FieldCodec<std::shared_ptr<T>> {
    static std::string expected() {
        return std::string("a path of a ") + AssetKind<T>::name + " asset or an inline object";
    }
    static bool read(const FieldSource& s, std::shared_ptr<T>& v, FieldReadContext& ctx) {
        if (s.kind() == FieldSource::Kind::Null) {
            v.reset();
            return true;
        }
        std::shared_ptr<void> asset = ctx.resolveAsset(s, AssetKind<T>::name);
        if (!asset) return false;
        v = std::static_pointer_cast<T>(asset);
        return true;
    }
};

/// Builds a ComponentType's field list with member pointers; used inside ENGINE_DEFINE_COMPONENT.
template <class C>
class FieldList {
public:
    explicit FieldList(ComponentType& type) : type_(type) {}

    template <class M, class Owner>
    FieldList& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "member of another class");
        FieldInfo info;
        info.name = std::move(name);
        info.expected = FieldCodec<M>::expected();
        info.read = [member](Component& c, const FieldSource& s, FieldReadContext& ctx) {
            return FieldCodec<M>::read(s, static_cast<C&>(c).*member, ctx);
        };
        if constexpr (requires(M & m, const ReferenceRemap& r) { FieldCodec<M>::remap(m, r); }) {
            info.remap = [member](Component& c, const ReferenceRemap& r) {
                FieldCodec<M>::remap(static_cast<C&>(c).*member, r);
            };
        }
        type_.addField(std::move(info));
        return *this;
    }

    /// See ComponentType::creationOrder.
    FieldList& creationOrder(int order) {
        type_.setCreationOrder(order);
        return *this;
    }

    /// A content rule checked when a template holding this type is loaded; `rule` returns an empty
    /// string when the component is fine, else what is wrong ("needs an Animator on its object").
    template <class Rule>
    FieldList& check(Rule rule) {
        type_.addCheck([rule](const Component& c) { return rule(static_cast<const C&>(c)); });
        return *this;
    }

private:
    ComponentType& type_;
};

namespace detail {
template <class C>
std::unique_ptr<Component> makeComponent() {
    if constexpr (std::is_abstract_v<C>)
        return nullptr;
    else
        return std::make_unique<C>();
}
template <class C>
constexpr ComponentType::Factory factoryFor() {
    if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>)
        return nullptr;
    else
        return &makeComponent<C>;
}
} // namespace detail

} // namespace engine

/// Defines the type description of a component class declared with ENGINE_COMPONENT. Use at
/// namespace scope in the class's .cpp, inside the class's namespace, followed by a block that
/// registers the class's own authored fields on `fields`:
///
///     ENGINE_DEFINE_COMPONENT(Hero, UnitCharacter, "Hero") {
///         fields.field("speed", &Hero::speed).field("fxDie", &Hero::fxDie);
///     }
#define ENGINE_DEFINE_COMPONENT(Class, Base, TypeName)                                                    \
    static void engineDescribe_##Class(::engine::FieldList<Class>& fields);                               \
    const ::engine::ComponentType& Class::staticType() {                                                  \
        static const ::engine::ComponentType type = [] {                                                  \
            ::engine::ComponentType t(TypeName, &Base::staticType(), ::engine::detail::factoryFor<Class>()); \
            ::engine::FieldList<Class> list(t);                                                           \
            engineDescribe_##Class(list);                                                                 \
            return t;                                                                                     \
        }();                                                                                              \
        return type;                                                                                      \
    }                                                                                                     \
    static void engineDescribe_##Class([[maybe_unused]] ::engine::FieldList<Class>& fields)
