#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace brimvale {

// Why an operation that can fail did fail: the text shown to the user.
struct Failure {
    QString description;
};

// The value of an operation that can fail, or its failure. `Result<std::monostate>` for an
// operation without a value.
template <typename T> class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    const Failure& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

} // namespace brimvale
