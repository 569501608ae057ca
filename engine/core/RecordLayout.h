#pragma once
// A stored or sent record's byte layout, written once: each field names its member and the offset
// of its bytes. EncodeRecord and DecodeRecord walk the list little-endian, and the layout proves
// at compile time that its fields follow each other without a gap or an overlap and fill the
// record exactly, so the offsets cannot drift from the size.
//
//   using Layout = RecordLayout<HitPointsRecord, 15,
//       Field<&HitPointsRecord::id, 0>, Field<&HitPointsRecord::owner, 2>, ...>;
//
// Field stores a member in its own width (arrays element by element). NarrowField stores each
// element in fewer bytes than its member holds (an int32 kept in two bytes); decoding widens it
// again with the member's signedness. NestedField stores a member record (or an array of them)
// by its own layout. CodedField stores a member by the hand-written codec its type already has.
// Reserved names bytes that are written as zeros and read as nothing. Bit-packed records have no
// place here: they keep their own hand-written code.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace record_layout {

template <typename T>
struct MemberOf;
template <typename Record, typename T>
struct MemberOf<T Record::*> {
    using RecordType = Record;
    using Type = T;
};

// A member's element type and element count: a scalar counts as one element, an array (of any
// rank) as all of its elements.
template <typename T>
struct Elements {
    using Type = T;
    static constexpr int kCount = 1;
};
template <typename T, std::size_t N>
struct Elements<T[N]> {
    using Type = typename Elements<T>::Type;
    static constexpr int kCount = static_cast<int>(N) * Elements<T>::kCount;
};

template <typename E, bool = std::is_enum_v<E>>
struct WireIntOf {
    using Type = E;
};
template <typename E>
struct WireIntOf<E, true> {
    using Type = std::underlying_type_t<E>;
};
template <typename E>
using WireInt = typename WireIntOf<E>::Type;

template <typename E>
inline constexpr bool kStorable = std::is_integral_v<E> || std::is_enum_v<E>;

// Little-endian bytes of one element, truncated to width.
template <typename E>
inline void StoreElement(uint8_t* out, E value, int width) {
    using Int = WireInt<E>;
    using Bits = std::make_unsigned_t<std::conditional_t<std::is_same_v<Int, bool>, uint8_t, Int>>;
    auto bits = static_cast<Bits>(value);
    for (int i = 0; i < width; ++i) {
        out[i] = static_cast<uint8_t>(bits & 0xFFu);
        if constexpr (sizeof(bits) > 1) bits = static_cast<decltype(bits)>(bits >> 8);
    }
}

template <typename E>
inline E LoadElement(const uint8_t* in, int width) {
    using Int = WireInt<E>;
    using Wide = std::conditional_t<std::is_signed_v<Int>, int64_t, uint64_t>;
    uint64_t bits = 0;
    for (int i = 0; i < width; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    Wide value = static_cast<Wide>(bits);
    if constexpr (std::is_signed_v<Int>) {
        // Sign-extend a narrower field.
        const int shift = 64 - 8 * width;
        if (shift > 0) value = static_cast<int64_t>(bits << shift) >> shift;
    }
    if constexpr (std::is_same_v<Int, bool>) {
        return static_cast<E>(bits != 0);
    } else {
        return static_cast<E>(static_cast<Int>(value));
    }
}

}  // namespace record_layout

// A member stored at offset in elementBytes bytes per element (0: the element's own size).
template <auto Member, int Offset, int ElementBytes = 0>
struct NarrowField {
    using Info = record_layout::MemberOf<decltype(Member)>;
    using Record = typename Info::RecordType;
    using Element = typename record_layout::Elements<typename Info::Type>::Type;
    static_assert(record_layout::kStorable<Element>, "a field holds integers, enums or arrays of them");
    static constexpr int kCount = record_layout::Elements<typename Info::Type>::kCount;
    static constexpr int kElementBytes = ElementBytes == 0 ? static_cast<int>(sizeof(Element)) : ElementBytes;
    static_assert(kElementBytes >= 1 && kElementBytes <= static_cast<int>(sizeof(Element)),
                  "a narrow field is at most as wide as its member");
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = kCount * kElementBytes;

    static void Encode(const Record& record, uint8_t* out) {
        const Element* source = ElementsOf(record);
        for (int i = 0; i < kCount; ++i) {
            record_layout::StoreElement(out + kOffset + i * kElementBytes, source[i], kElementBytes);
        }
    }
    static void Decode(const uint8_t* in, Record& record) {
        Element* target = ElementsOf(record);
        for (int i = 0; i < kCount; ++i) {
            target[i] = record_layout::LoadElement<Element>(in + kOffset + i * kElementBytes, kElementBytes);
        }
    }

private:
    template <typename R>
    static auto ElementsOf(R& record) {
        auto& member = record.*Member;
        using Pointer = std::conditional_t<std::is_const_v<R>, const Element*, Element*>;
        if constexpr (std::is_array_v<typename Info::Type>) {
            return reinterpret_cast<Pointer>(&member);
        } else {
            return static_cast<Pointer>(&member);
        }
    }
};

template <auto Member, int Offset>
using Field = NarrowField<Member, Offset, 0>;

// A member that is itself a record (or an array of them), laid out by its own RecordLayout.
template <auto Member, int Offset, typename MemberLayout>
struct NestedField {
    using Info = record_layout::MemberOf<decltype(Member)>;
    using Record = typename Info::RecordType;
    using Element = typename record_layout::Elements<typename Info::Type>::Type;
    static_assert(std::is_same_v<Element, typename MemberLayout::Record>, "the nested layout is the member's own");
    static constexpr int kCount = record_layout::Elements<typename Info::Type>::kCount;
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = kCount * MemberLayout::kSize;

    static void Encode(const Record& record, uint8_t* out) {
        const Element* source = ElementsOf(record);
        for (int i = 0; i < kCount; ++i) MemberLayout::Encode(source[i], out + kOffset + i * MemberLayout::kSize);
    }
    static void Decode(const uint8_t* in, Record& record) {
        Element* target = ElementsOf(record);
        for (int i = 0; i < kCount; ++i) MemberLayout::Decode(in + kOffset + i * MemberLayout::kSize, target[i]);
    }

private:
    template <typename R>
    static auto ElementsOf(R& record) {
        using Pointer = std::conditional_t<std::is_const_v<R>, const Element*, Element*>;
        if constexpr (std::is_array_v<typename Info::Type>) {
            return reinterpret_cast<Pointer>(&(record.*Member));
        } else {
            return static_cast<Pointer>(&(record.*Member));
        }
    }
};

// A member whose type keeps a hand-written codec of its own (a record of another layer, or one
// shared with the saves), width
// bytes at offset. Without functions the member's Encode(out) and its type's static Decode(in)
// are used; otherwise EncodeFn(value, out) and DecodeFn(in).
template <auto Member, int Offset, int Width, auto EncodeFn = nullptr, auto DecodeFn = nullptr>
struct CodedField {
    using Info = record_layout::MemberOf<decltype(Member)>;
    using Record = typename Info::RecordType;
    using Type = typename Info::Type;
    static_assert(!std::is_array_v<Type>, "a coded field holds one value");
    static_assert(std::is_null_pointer_v<decltype(EncodeFn)> == std::is_null_pointer_v<decltype(DecodeFn)>,
                  "a coded field names both functions or neither");
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = Width;

    static void Encode(const Record& record, uint8_t* out) {
        if constexpr (std::is_null_pointer_v<decltype(EncodeFn)>) {
            (record.*Member).Encode(out + kOffset);
        } else {
            EncodeFn(record.*Member, out + kOffset);
        }
    }
    static void Decode(const uint8_t* in, Record& record) {
        if constexpr (std::is_null_pointer_v<decltype(DecodeFn)>) {
            record.*Member = Type::Decode(in + kOffset);
        } else {
            record.*Member = DecodeFn(in + kOffset);
        }
    }
};

// Bytes the record does not use: zeros on the way out, ignored on the way in.
template <int Offset, int Width>
struct Reserved {
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = Width;
    template <typename Record>
    static void Encode(const Record&, uint8_t* out) {
        std::memset(out + Offset, 0, Width);
    }
    template <typename Record>
    static void Decode(const uint8_t*, Record&) {}
};

namespace record_layout {

// True when the fields, in the order listed, start where the one before ended, and the last ends
// at size.
template <int Size, typename... Fields>
constexpr bool FieldsFill() {
    int next = 0;
    bool ok = true;
    ((ok = ok && Fields::kOffset == next && Fields::kWidth > 0, next += Fields::kWidth), ...);
    return ok && next == Size;
}

}  // namespace record_layout

template <typename RecordType, int Size, typename... Fields>
struct RecordLayout {
    using Record = RecordType;
    static constexpr int kSize = Size;

    static_assert(record_layout::FieldsFill<Size, Fields...>(),
                  "the fields must follow each other without gaps and fill the record");

    static void Encode(const Record& record, uint8_t* out) { (Fields::Encode(record, out), ...); }
    static void Decode(const uint8_t* in, Record& record) { (Fields::Decode(in, record), ...); }
    static Record Decode(const uint8_t* in) {
        Record record{};
        Decode(in, record);
        return record;
    }
};

// Records kept inside a larger object. A saved record may take its fields from the object's
// sub-structs, compute a few of them, write some that a load leaves alone, and refuse values
// that would index past a table:
//
//   Field<MemberPath<&Unit::mConversion, &UnitConversion::radius>, 42>    a member's member
//   EncodeOnly<Field<&Unit::mSelected, 4>>                                 not read back
//   Computed<224, &WorkerIdOf, &RestoreWorkerId>                           through two functions
//   Checked<Field<&Unit::mCarriedCount, 302>, Range<0, 8>>                 refused outside
//
// FieldsValid<Layout>(bytes) runs the check of every Checked field; FieldValue<F>(bytes, i) reads
// one field (element i of an array, or of a nested record array) for checks across fields.

namespace record_layout {

template <auto Member, auto... Rest, typename R>
constexpr auto& FollowPath(R& record) {
    if constexpr (sizeof...(Rest) == 0) {
        return record.*Member;
    } else {
        return FollowPath<Rest...>(record.*Member);
    }
}

template <auto First, auto... Rest>
struct Path {
    using Record = typename MemberOf<decltype(First)>::RecordType;
    template <typename R>
    static constexpr auto& Get(R& record) {
        return FollowPath<First, Rest...>(record);
    }
};

template <typename T>
inline constexpr bool kIsPath = false;
template <auto... Members>
inline constexpr bool kIsPath<Path<Members...>> = true;

template <auto... Members>
struct MemberOf<Path<Members...>> {
    using RecordType = typename Path<Members...>::Record;
    using Type = std::remove_cvref_t<decltype(Path<Members...>::Get(std::declval<RecordType&>()))>;
};

template <typename F>
struct Function;
template <typename Result, typename Record>
struct Function<Result (*)(const Record&)> {
    using ResultType = Result;
    using RecordType = Record;
};

}  // namespace record_layout

// The member reached through a chain of members, given to Field or NarrowField in place of one.
template <auto... Members>
inline constexpr record_layout::Path<Members...> MemberPath{};

template <auto Member, int Offset, int ElementBytes>
    requires record_layout::kIsPath<std::remove_cvref_t<decltype(Member)>>
struct NarrowField<Member, Offset, ElementBytes> {
    using PathType = std::remove_cvref_t<decltype(Member)>;
    using Info = record_layout::MemberOf<PathType>;
    using Record = typename Info::RecordType;
    using Element = typename record_layout::Elements<typename Info::Type>::Type;
    static_assert(record_layout::kStorable<Element>, "a field holds integers, enums or arrays of them");
    static constexpr int kCount = record_layout::Elements<typename Info::Type>::kCount;
    static constexpr int kElementBytes = ElementBytes == 0 ? static_cast<int>(sizeof(Element)) : ElementBytes;
    static_assert(kElementBytes >= 1 && kElementBytes <= static_cast<int>(sizeof(Element)),
                  "a narrow field is at most as wide as its member");
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = kCount * kElementBytes;

    static void Encode(const Record& record, uint8_t* out) {
        const Element* source = reinterpret_cast<const Element*>(&PathType::Get(record));
        for (int i = 0; i < kCount; ++i) {
            record_layout::StoreElement(out + kOffset + i * kElementBytes, source[i], kElementBytes);
        }
    }
    static void Decode(const uint8_t* in, Record& record) {
        Element* target = reinterpret_cast<Element*>(&PathType::Get(record));
        for (int i = 0; i < kCount; ++i) {
            target[i] = record_layout::LoadElement<Element>(in + kOffset + i * kElementBytes, kElementBytes);
        }
    }
};

// A field that a load does not read back: the object keeps its own value.
template <typename F>
struct EncodeOnly {
    static constexpr int kOffset = F::kOffset;
    static constexpr int kWidth = F::kWidth;
    template <typename Record>
    static void Encode(const Record& record, uint8_t* out) {
        F::Encode(record, out);
    }
    template <typename Record>
    static void Decode(const uint8_t*, Record&) {}
};

// A value that get(const Record&) computes on the way out and set(Record&, value) takes on the
// way in (nullptr: a load leaves it), stored in the width of get's result.
template <int Offset, auto Get, auto Set = nullptr>
struct Computed {
    using Record = typename record_layout::Function<decltype(Get)>::RecordType;
    using Element = typename record_layout::Function<decltype(Get)>::ResultType;
    static_assert(record_layout::kStorable<Element>, "a computed field is an integer or an enum");
    static constexpr int kCount = 1;
    static constexpr int kElementBytes = static_cast<int>(sizeof(Element));
    static constexpr int kOffset = Offset;
    static constexpr int kWidth = kElementBytes;

    static void Encode(const Record& record, uint8_t* out) {
        record_layout::StoreElement(out + kOffset, Get(record), kElementBytes);
    }
    static void Decode([[maybe_unused]] const uint8_t* in, [[maybe_unused]] Record& record) {
        if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
            Set(record, record_layout::LoadElement<Element>(in + kOffset, kElementBytes));
        }
    }
};

// Accepts values from Lo to Hi, both included.
template <auto Lo, auto Hi>
struct Range {
    template <typename T>
    static constexpr bool Accepts(T value) {
        return !std::cmp_less(value, Lo) && !std::cmp_greater(value, Hi);
    }
};

namespace record_layout {

template <typename F>
struct FieldReader {
    static auto Read(const uint8_t* in, int index) {
        using Element = typename F::Element;
        return LoadElement<Element>(in + F::kOffset + index * F::kElementBytes, F::kElementBytes);
    }
};
template <auto Member, int Offset, typename MemberLayout>
struct FieldReader<NestedField<Member, Offset, MemberLayout>> {
    static auto Read(const uint8_t* in, int index) {
        return MemberLayout::Decode(in + Offset + index * MemberLayout::kSize);
    }
};
template <typename F>
struct FieldReader<EncodeOnly<F>> : FieldReader<F> {};

}  // namespace record_layout

// Element index of field F as the bytes hold it.
template <typename F>
auto FieldValue(const uint8_t* in, int index = 0) {
    return record_layout::FieldReader<F>::Read(in, index);
}

// Field F whose every element Check::Accepts; FieldsValid refuses the record otherwise.
template <typename F, typename Check>
struct Checked : F {
    static bool IsValid(const uint8_t* in) {
        for (int i = 0; i < F::kCount; ++i) {
            if (!Check::Accepts(FieldValue<F>(in, i))) return false;
        }
        return true;
    }
};

namespace record_layout {

template <typename F, typename Check>
struct FieldReader<Checked<F, Check>> : FieldReader<F> {};

template <typename F>
bool FieldValid(const uint8_t* in) {
    if constexpr (requires { F::IsValid(in); }) {
        return F::IsValid(in);
    } else {
        return true;
    }
}

template <typename Layout>
struct LayoutChecks;
template <typename Record, int Size, typename... Fields>
struct LayoutChecks<RecordLayout<Record, Size, Fields...>> {
    static bool Valid(const uint8_t* in) { return (FieldValid<Fields>(in) && ...); }
};

}  // namespace record_layout

// True when every Checked field of the layout accepts what the bytes hold.
template <typename Layout>
bool FieldsValid(const uint8_t* in) {
    return record_layout::LayoutChecks<Layout>::Valid(in);
}
