#pragma once

#include <string>

#include "platform/forms/Object.h"

namespace Kestrune::KrChart::iOS {

// A null object argument or property value. Raised before anything reaches the engine, so the
// engine object is unchanged.
class ArgumentNullException : public xf::ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName)
      : xf::ArgumentException("Value cannot be null. (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A disposed proxy handed where an object or null is accepted: it stands for no engine object
// any more, and taking it as null would silently change what the receiver refers to. Raised
// before anything reaches the engine, so the receiver is unchanged.
class ObjectDisposedException : public xf::InvalidOperationException {
 public:
  explicit ObjectDisposedException(std::string objectName)
      : xf::InvalidOperationException("Cannot access a disposed object. (Object name: '" +
                                      objectName + "')"),
        objectName_(std::move(objectName)) {}
  const std::string& ObjectName() const { return objectName_; }

 private:
  std::string objectName_;
};

// ValueForKey or SetValueForKey with a key the class does not answer.
class UndefinedKeyException : public xf::InvalidOperationException {
 public:
  UndefinedKeyException(const std::string& className, std::string key)
      : xf::InvalidOperationException(
            "[" + className + "] this class is not key value coding-compliant for the key " + key +
            "."),
        key_(std::move(key)) {}
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

// The base implementation of an optional protocol member ran: a subclass called it, although
// only the subclass's own override may answer that member.
class BaseMustNotBeCalledException : public xf::InvalidOperationException {
 public:
  explicit BaseMustNotBeCalledException(const std::string& member)
      : xf::InvalidOperationException("The base implementation of " + member +
                                      " is not to be called; override it instead.") {}
};

}  // namespace Kestrune::KrChart::iOS
