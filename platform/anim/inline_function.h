#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace plat {

// A copyable callable like std::function, but a closure of up to Capacity bytes
// lives inside it instead of on the heap (std::function keeps only two plain
// pointers in place). Timers and tween completions started while the run plays
// hold these, so a frame that starts them allocates nothing. A bigger closure
// still works; it goes to the heap.
template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
    template <class F>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

public:
    // Whether a closure of this type is kept in place.
    template <class F>
    static constexpr bool fitsInline = sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
                                       std::is_nothrow_move_constructible_v<F>;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>)
    InlineFunction(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "a callable that cannot be copied");
        // An empty std::function or a null pointer makes an empty one, as std::function does.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            if (f == nullptr) return;
        if constexpr (fitsInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(buf_)) D*(new D(std::forward<F>(f)));
            ops_ = &kHeapOps<D>;
        }
    }

    InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) {
            ops_->move(buf_, o.buf_);
            o.ops_ = nullptr;
        }
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) {
                o.ops_->move(buf_, o.buf_);
                ops_ = o.ops_;
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>)
    InlineFunction& operator=(F&& f) {
        return *this = InlineFunction(std::forward<F>(f));
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    // Calling an empty one throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static R invoke(D& f, Args&&... args) {
        if constexpr (std::is_void_v<R>) std::invoke(f, std::forward<Args>(args)...);
        else return std::invoke(f, std::forward<Args>(args)...);
    }

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* p, Args&&... args) -> R { return invoke(*static_cast<D*>(p), std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };
    template <class D>
    static constexpr Ops kHeapOps{
        [](void* p, Args&&... args) -> R { return invoke(**static_cast<D**>(p), std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) D*(new D(**static_cast<D* const*>(from))); },
        [](void* to, void* from) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };

    void reset() noexcept {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;
            ops->destroy(buf_);
        }
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

// Deferred work with no arguments: tween completions, one-shot work of a module.
using Callback = InlineFunction<void(), 48>;

} // namespace plat
