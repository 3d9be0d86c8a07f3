/*
 * Carries success or an error message back to the caller as a return value. A failed Status
 * converts to a Result of any type, so a function can pass on an error from a step that yields
 * nothing.
 */
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace plat::skel {

// Outcome of an operation that returns nothing: ok, or a message for the console.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status failure(std::string message) { return Status(std::move(message)); }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return message_; }

private:
    explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
    bool failed_ = false;
    std::string message_;
};

// A value or the message that explains why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    // Always makes a failure, even from an ok Status, whose message is empty.
    Result(Status failed) : v_(Failure{failed.error()}) {}
    static Result failure(std::string message) { return Result(Status::failure(std::move(message))); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Check ok() first: std::get throws std::bad_variant_access on a failure.
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    const std::string& error() const {
        // Static, so the returned reference outlives the call.
        static const std::string none;
        return ok() ? none : std::get<1>(v_).message;
    }

private:
    // A type of its own keeps the two alternatives distinct when T is std::string.
    struct Failure {
        std::string message;
    };
    std::variant<T, Failure> v_;
};

} // namespace plat::skel
