/*
 * Loads XAML markup into an existing root element in two passes. DocumentReader first turns the
 * whole text into a tree of Node with expat; Builder then walks that tree, finds types in
 * TypeRegistry, creates child objects and sets their properties. Child objects are changed at
 * once, while changes to the root queue up and run in that order once the tree has been built.
 * Markup errors from either pass surface as MarkupException with a line and column, and
 * LoadFromXaml then clears the root's content and name scope. The toolkit's own types and enum
 * converters are registered before parsing.
 */
#include "platform/forms/XamlLoader.h"

#include <expat.h>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/forms/Binding.h"
#include "platform/forms/Element.h"
#include "platform/forms/NameScope.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/ValueConverters.h"

namespace xf {

// The message reads "source:line:column: reason", for example "a.xaml:3:7: ...". The base class is
// initialised before the members, so sourceName and reason are still intact when the message is
// built and are moved from only afterwards.
MarkupException::MarkupException(std::string sourceName, int line, int column, std::string reason)
    : std::runtime_error(sourceName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": " + reason),
      sourceName_(std::move(sourceName)),
      line_(line),
      column_(column),
      reason_(std::move(reason)) {}

namespace {

// Expat joins a namespace and a local name with this character, which no name contains.
constexpr char kNamespaceSeparator = '\n';

// Namespaces whose types a library registers with one call of its own, which a program can
// forget: when one of them is unknown, the error names that call. The forms toolkit cannot
// include the libraries above it, so the names are written out here.
struct NamespaceRegistration {
  std::string_view typeNamespace;
  std::string_view call;
};
constexpr NamespaceRegistration kLibraryNamespaces[] = {
    {"Kestrune.KrChart.XForms",
     "Kestrune::KrChart::XForms::RegisterModelTypes() (model/control/ModelTypes.h)"},
};

// Returns a sentence to append to an error, with its leading space, or an empty string when the
// namespace is not in the table, so the caller can add it without a check.
std::string RegisteredBy(std::string_view typeNamespace) {
  for (const auto& library : kLibraryNamespaces)
    if (library.typeNamespace == typeNamespace)
      return " Its types are registered by " + std::string(library.call) +
             ", which must run before the markup is loaded.";
  return {};
}

struct Attribute {
  std::string ns, local, value;
  // For a value that is a markup extension ("{p:Name ...}"): the XML namespace its prefix stood
  // for where the attribute was written; "\n" when the prefix was not declared.
  std::string extensionNs;
};

// One element as read from the markup. Each node owns its children, so the tree lives as long as
// its root node; text gathers all character data directly inside the element, even when child
// elements stand between the pieces. The position is 1-based and is what later errors report.
struct Node {
  std::string ns, local;
  std::vector<Attribute> attributes;
  std::vector<std::unique_ptr<Node>> children;
  std::string text;
  int line = 0, column = 0;
};

// Undoes the joining done by expat: "urn:a", a newline and "Label" give ns "urn:a" and local
// "Label". A name without the separator is in no namespace, which is the normal case for an
// attribute without a prefix.
void SplitName(const char* name, std::string& ns, std::string& local) {
  std::string_view s(name);
  const size_t cut = s.find(kNamespaceSeparator);
  if (cut == std::string_view::npos) {
    ns.clear();
    local = std::string(s);
  } else {
    ns = std::string(s.substr(0, cut));
    local = std::string(s.substr(cut + 1));
  }
}

// Returns a view into the given text, so the caller must keep that text alive. For "  ab " the
// first kept index is 2 and the last is 3, giving a length of 2; text of nothing but white space
// gives an empty view.
std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const size_t begin = text.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// A value as it appears in a message: cut short and on one line.
std::string Quote(std::string_view value) {
  constexpr size_t limit = 120;
  std::string out;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
  // be negative, count as control characters and turn into spaces.
  for (char c : value.substr(0, limit))
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  if (value.size() > limit) out += "...";
  return "'" + out + "'";
}

// Reads the markup into a tree of nodes with expat: the whole document is checked before
// anything is built.
class DocumentReader {
 public:
  DocumentReader(std::string_view source) : source_(source) {}

  std::unique_ptr<Node> Read(std::string_view markup) {
    if (markup.size() > MaxMarkupBytes)
      Throw(1, 1, "The markup is larger than 1 MiB (" + std::to_string(markup.size()) + " bytes).");
    XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (!parser) throw std::bad_alloc();
    // Frees the parser on every way out of Read, including the throws below. parser_ and markup_
    // are therefore meaningful only while Read runs.
    struct Free {
      XML_Parser p;
      ~Free() { XML_ParserFree(p); }
    } free{parser};
    parser_ = parser;
    markup_ = markup;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &DocumentReader::OnStart, &DocumentReader::OnEnd);
    XML_SetCharacterDataHandler(parser, &DocumentReader::OnText);
    XML_SetNamespaceDeclHandler(parser, &DocumentReader::OnNamespaceStart,
                                &DocumentReader::OnNamespaceEnd);
    XML_SetStartDoctypeDeclHandler(parser, &DocumentReader::OnDoctype);
    // Parameter entities and external subsets stay off (the default); the DOCTYPE handler
    // stops the parser before any declaration is read.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const auto status = XML_Parse(parser, markup.data(), static_cast<int>(markup.size()), XML_TRUE);
    // This check must come before the status check: stopping the parser also makes XML_Parse
    // return an error, and the reason recorded by Stop would be replaced by expat's general
    // message about an aborted parse.
    if (failed_) throw MarkupException(source_, line_, column_, reason_);
    if (status != XML_STATUS_OK) {
      const XML_Error code = XML_GetErrorCode(parser);
      const char* text = XML_ErrorString(code);
      Throw(static_cast<int>(XML_GetCurrentLineNumber(parser)),
            static_cast<int>(XML_GetCurrentColumnNumber(parser)) + 1,
            std::string("The markup is not well-formed XML: ") + (text ? text : "error") + ".");
    }
    if (!root_) Throw(1, 1, "The markup holds no element.");
    return std::move(root_);
  }

 private:
  [[noreturn]] void Throw(int line, int column, std::string reason) {
    throw MarkupException(source_, line, column, std::move(reason));
  }

  // Handlers are called from C code, so they record the error here instead of throwing through
  // expat; Read throws it once XML_Parse has returned. Only the first error is kept. Expat may
  // still call some handlers after a stop, which is why OnStart and OnText look at failed_. Expat
  // counts columns from 0, hence the + 1.
  void Stop(std::string reason) {
    if (failed_) return;
    failed_ = true;
    line_ = static_cast<int>(XML_GetCurrentLineNumber(parser_));
    column_ = static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1;
    reason_ = std::move(reason);
    XML_StopParser(parser_, XML_FALSE);
  }

  // Expat reports a declaration once it has read its name; the error points at its start.
  static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                int) {
    auto* self = static_cast<DocumentReader*>(data);
    self->Stop("A document type declaration is not allowed.");
    const XML_Index at = XML_GetCurrentByteIndex(self->parser_);
    if (at < 0 || static_cast<size_t>(at) > self->markup_.size()) return;
    const size_t start = self->markup_.rfind("<!DOCTYPE", static_cast<size_t>(at));
    if (start == std::string_view::npos) return;
    const std::string_view before = self->markup_.substr(0, start);
    const size_t lineStart = before.rfind('\n');
    self->line_ = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    self->column_ =
        static_cast<int>(lineStart == std::string_view::npos ? start + 1 : start - lineStart);
  }

  // Keeps a stack of URIs per prefix, because an inner element may redeclare a prefix and the
  // outer meaning must return when it ends. Expat passes null for the default namespace, stored
  // under the empty prefix. It reports declarations before the start of the element that carries
  // them, so OnStart already sees them for that element's own attributes.
  static void XMLCALL OnNamespaceStart(void* data, const XML_Char* prefix, const XML_Char* uri) {
    auto* self = static_cast<DocumentReader*>(data);
    self->prefixes_[prefix ? prefix : ""].push_back(uri ? uri : "");
  }

  static void XMLCALL OnNamespaceEnd(void* data, const XML_Char* prefix) {
    auto* self = static_cast<DocumentReader*>(data);
    auto it = self->prefixes_.find(prefix ? prefix : "");
    if (it != self->prefixes_.end() && !it->second.empty()) it->second.pop_back();
  }

  // The namespace that the prefix of a markup extension's name stands for here.
  std::string ExtensionNamespace(std::string_view value) const {
    std::string_view inner = value.substr(1);
    const size_t end = inner.find_first_of(" \t\r\n}");
    std::string_view name = inner.substr(0, end);
    const size_t colon = name.find(':');
    std::string prefix(colon == std::string_view::npos ? std::string_view()
                                                       : name.substr(0, colon));
    auto it = prefixes_.find(prefix);
    if (it == prefixes_.end() || it->second.empty()) return std::string(1, kNamespaceSeparator);
    return it->second.back();
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* self = static_cast<DocumentReader*>(data);
    if (self->failed_) return;
    // stack_ holds the open ancestors, so an element exactly at the limit passes and the next
    // level stops the parse. The limit also bounds the recursion in Builder and in the destruction
    // of the node tree.
    if (static_cast<int>(self->stack_.size()) >= MaxMarkupDepth) {
      self->Stop("Elements nest deeper than " + std::to_string(MaxMarkupDepth) + " levels.");
      return;
    }
    auto node = std::make_unique<Node>();
    SplitName(name, node->ns, node->local);
    node->line = static_cast<int>(XML_GetCurrentLineNumber(self->parser_));
    node->column = static_cast<int>(XML_GetCurrentColumnNumber(self->parser_)) + 1;
    // Expat passes names and values alternately, ending with a null pointer. A value starting with
    // "{}" is escaped literal text, so no extension namespace is looked up for it.
    for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
      Attribute attribute;
      SplitName(a[0], attribute.ns, attribute.local);
      attribute.value = a[1];
      if (attribute.value.size() > 1 && attribute.value[0] == '{' && attribute.value[1] != '}')
        attribute.extensionNs = self->ExtensionNamespace(attribute.value);
      node->attributes.push_back(std::move(attribute));
    }
    // The raw pointer stays valid after the move, since only ownership passes to the tree and the
    // node itself does not move when a children vector grows.
    Node* raw = node.get();
    if (self->stack_.empty()) {
      self->root_ = std::move(node);
    } else {
      self->stack_.back()->children.push_back(std::move(node));
    }
    self->stack_.push_back(raw);
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    auto* self = static_cast<DocumentReader*>(data);
    if (!self->stack_.empty()) self->stack_.pop_back();
  }

  // Expat may deliver one run of text in several calls, so the pieces are appended. White space
  // between child elements lands here too and is trimmed by Builder.
  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto* self = static_cast<DocumentReader*>(data);
    if (self->failed_ || self->stack_.empty() || length <= 0) return;
    self->stack_.back()->text.append(text, static_cast<size_t>(length));
  }

  std::string source_;
  XML_Parser parser_ = nullptr;
  std::string_view markup_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> stack_;
  std::unordered_map<std::string, std::vector<std::string>> prefixes_;
  bool failed_ = false;
  int line_ = 0, column_ = 0;
  std::string reason_;
};

bool IsMarkupNamespace(std::string_view ns) {
  return ns == MarkupXmlNamespace || ns == MarkupXmlNamespace2006;
}

// ASCII letters, digits and underscores, with no digit in front: "a1" passes, "1a" and the empty
// string do not. Used for x:Name values and for each part of a binding path.
bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Accepts an empty path, "." or names joined by dots. "A.B" checks "A", moves start to 2, checks
// "B" and ends; "A." fails because the part after the last dot is empty, and so does any indexer
// such as "A[0]".
bool ValidPath(std::string_view path) {
  if (path.empty() || path == ".") return true;
  size_t start = 0;
  for (;;) {
    const size_t dot = path.find('.', start);
    if (!ValidName(path.substr(start, dot == std::string_view::npos ? dot : dot - start)))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Builds objects from the nodes. Everything set on the root object waits in a list until the
// whole document has been built, so that a fault leaves the root as it was.
class Builder {
 public:
  explicit Builder(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(const Node& at, std::string reason) const {
    throw MarkupException(source_, at.line, at.column, std::move(reason));
  }

  // The cache key uses the type namespace rather than the XML one, so two XML namespaces that map
  // to the same type namespace share entries. Only successful lookups are stored, since a failure
  // throws.
  const Type& ResolveType(const Node& at, const std::string& ns, const std::string& name) {
    const std::string& typeNs = TypeNamespace(at, ns);
    const std::string key = typeNs + kNamespaceSeparator + name;
    auto cached = types_.find(key);
    if (cached != types_.end()) return *cached->second;
    const Type* type = TypeRegistry::FindInNamespace(typeNs, name);
    if (!type)
      Fail(at, "There is no type " + Quote(name) + " in the XML namespace " + Quote(ns) + ".");
    types_.emplace(key, type);
    return *type;
  }

  void LoadRoot(const Node& node, const std::shared_ptr<RefObject>& root) {
    if (node.local.find('.') != std::string::npos)
      Fail(node, "The root element " + Quote(node.local) + " is a property element.");
    // The root may be an instance of a class derived from the element's type. When the registry
    // knows that derived type it is used, so the markup can also set properties the derived class
    // adds; otherwise the type named in the markup applies. The root is never created here, so its
    // type need not be creatable.
    const Type& declared = ResolveType(node, node.ns, node.local);
    if (!declared.IsInstance(*root))
      Fail(node, "The root element " + Quote(node.local) +
                     " does not match the object the markup is loaded into.");
    const Type* actual = TypeRegistry::TypeOf(*root);
    const Type& type =
        actual && (actual == &declared || actual->IsSubclassOf(declared)) ? *actual : declared;
    deferring_ = true;
    Populate(node, root, type, true);
    deferring_ = false;
    // Reached only when the whole tree has been built without an error. The steps run in the order
    // they were queued. Each one points at its Node, so the document must outlive this call.
    for (Deferred& step : deferred_)
      Guard(*step.at, step.what, step.action);
  }

  // Gives up the builder's scope to the caller; the result is null when the markup names nothing.
  std::shared_ptr<NameScope> TakeNames() { return std::move(names_); }

 private:
  struct Deferred {
    const Node* at;
    std::string what;
    std::function<void()> action;
  };

  // Turns an XML namespace into the namespace types are registered under.
  // "clr-namespace:My.Controls;assembly=My" gives "My.Controls"; the assembly part must start with
  // "assembly=" but its name is not used. The returned reference stays valid as the cache grows,
  // because unordered_map does not move its elements on a rehash.
  const std::string& TypeNamespace(const Node& at, const std::string& ns) {
    auto cached = namespaces_.find(ns);
    if (cached != namespaces_.end()) return cached->second;
    std::string typeNs;
    constexpr std::string_view clr = "clr-namespace:";
    if (ns == FormsXmlNamespace) {
      typeNs = std::string(FormsTypeNamespace);
    } else if (ns.compare(0, clr.size(), clr) == 0) {
      std::string_view rest = std::string_view(ns).substr(clr.size());
      const size_t semicolon = rest.find(';');
      typeNs = std::string(TrimSpace(rest.substr(0, semicolon)));
      if (semicolon != std::string_view::npos &&
          TrimSpace(rest.substr(semicolon + 1)).compare(0, 9, "assembly=") != 0)
        Fail(at, "The XML namespace " + Quote(ns) + " is not a valid clr-namespace.");
      if (!TypeRegistry::HasNamespace(typeNs))
        Fail(at, "The XML namespace " + Quote(ns) + " is not known." + RegisteredBy(typeNs));
    } else if (IsMarkupNamespace(ns)) {
      Fail(at, "The markup language's XML namespace has no element " + Quote(at.local) + ".");
    } else if (ns.empty()) {
      Fail(at, "The element " + Quote(at.local) + " has no XML namespace.");
    } else {
      Fail(at, "The XML namespace " + Quote(ns) + " is not known.");
    }
    return namespaces_.emplace(ns, std::move(typeNs)).first->second;
  }

  // Runs a step that touches an object, turning whatever it throws into a markup error.
  void Guard(const Node& at, const std::string& what, const std::function<void()>& action) {
    try {
      action();
    } catch (const MarkupException&) {
      throw;
    } catch (const std::exception& e) {
      Fail(at, what + " failed: " + e.what());
    }
  }

  // Runs a step now, or after the document is built when it changes the root.
  void Apply(const Node& at, std::string what, std::function<void()> action) {
    if (deferring_) {
      deferred_.push_back(Deferred{&at, std::move(what), std::move(action)});
    } else {
      Guard(at, what, action);
    }
  }

  std::shared_ptr<RefObject> Create(const Node& node) {
    if (node.local.find('.') != std::string::npos)
      Fail(node, "The property element " + Quote(node.local) + " stands where an object belongs.");
    const Type& type = ResolveType(node, node.ns, node.local);
    if (!type.CanCreate()) Fail(node, "The type " + Quote(type.Name()) + " cannot be created.");
    std::shared_ptr<RefObject> object;
    // Children are built completely before they are attached to their parent. Switching deferring_
    // off makes their own steps run at once, which is harmless to the root because nothing
    // connects them to it yet. The earlier value is restored so that attaching this object to the
    // root waits again. An exception skips the restore, but LoadFromXaml drops the builder then.
    Guard(node, "Creating " + type.Name(), [&] { object = type.CreateInstance(); });
    const bool wasDeferring = deferring_;
    deferring_ = false;
    Populate(node, object, type, false);
    deferring_ = wasDeferring;
    return object;
  }

  // Takes attributes first, then property elements as they come, and the remaining children last,
  // so content is applied after the properties even if it stands earlier in the markup. A dot in a
  // child's name is what marks a property element.
  void Populate(const Node& node, const std::shared_ptr<RefObject>& target, const Type& type,
                bool isRoot) {
    for (const Attribute& attribute : node.attributes) {
      if (IsMarkupNamespace(attribute.ns)) {
        MarkupAttribute(node, attribute, target, isRoot);
      } else if (!attribute.ns.empty()) {
        Fail(node, "The attribute " + Quote(attribute.local) + " is in the unknown XML namespace " +
                       Quote(attribute.ns) + ".");
      } else {
        SetAttribute(node, attribute, target, type);
      }
    }
    std::vector<const Node*> content;
    for (const auto& child : node.children) {
      if (child->local.find('.') != std::string::npos) {
        PropertyElement(*child, target, type);
      } else {
        content.push_back(child.get());
      }
    }
    const std::string_view text = TrimSpace(node.text);
    if (content.empty() && text.empty()) return;
    if (!content.empty() && !text.empty())
      Fail(node, "The element " + Quote(node.local) + " mixes text and elements.");
    // The content property is tried before the collection: ContentView inherits from Layout, which
    // takes items, yet its child has to go through Content. Text without a content property is an
    // error, even for a collection.
    if (const PropertyInfo* property = type.ContentProperty()) {
      SetFromContent(node, target, type, *property, content, text);
    } else if (type.IsCollection() && text.empty()) {
      for (const Node* child : content) {
        auto item = Create(*child);
        Apply(*child, "Adding " + child->local + " to " + type.Name(),
              [target, &type, item] { type.AddItem(*target, Object(item)); });
      }
    } else {
      Fail(content.empty() ? node : *content.front(),
           "The type " + Quote(type.Name()) + " has no content property.");
    }
  }

  void MarkupAttribute(const Node& node, const Attribute& attribute,
                       const std::shared_ptr<RefObject>& target, bool isRoot) {
    if (attribute.local == "Name") {
      if (!ValidName(attribute.value))
        Fail(node, "The name " + Quote(attribute.value) + " is not a valid name.");
      // One scope covers the whole document, so a name must be unique across all levels. Names are
      // registered at once, also for the root, but the root receives the scope only after LoadRoot
      // has succeeded.
      if (!names_) names_ = std::make_shared<NameScope>();
      if (!names_->Register(attribute.value, target))
        Fail(node, "The name " + Quote(attribute.value) + " is used twice.");
    } else if (attribute.local == "Class" && isRoot) {
      // Names the class the page is; the object loaded into already is one.
    } else {
      Fail(node, "The attribute " + Quote("x:" + attribute.local) + " is not supported here.");
    }
  }

  // The returned reference points into the registry, and Write and Extension keep pointers taken
  // from it in queued steps, so the registered properties must stay where they are until LoadRoot
  // has finished.
  const PropertyInfo& FindProperty(const Node& at, const Type& type, std::string_view name) {
    const PropertyInfo* property = type.GetProperty(name);
    if (!property)
      Fail(at, "The type " + Quote(type.Name()) + " has no property " + Quote(name) + ".");
    if (!property->SettableFromMarkup)
      Fail(at, "The property " + Quote(name) + " cannot be set from markup.");
    return *property;
  }

  void SetAttribute(const Node& node, const Attribute& attribute,
                    const std::shared_ptr<RefObject>& target, const Type& type) {
    const PropertyInfo& property = FindProperty(node, type, attribute.local);
    std::string_view value = attribute.value;
    // A leading "{}" is dropped and the rest taken literally: "{}{0}" sets the text "{0}". Without
    // the escape, an opening brace means a markup extension.
    if (value.size() >= 2 && value[0] == '{' && value[1] == '}') {
      SetFromText(node, target, property, value.substr(2));
    } else if (!value.empty() && value[0] == '{') {
      Extension(node, attribute, target, type, property);
    } else {
      SetFromText(node, target, property, value);
    }
  }

  void Extension(const Node& node, const Attribute& attribute,
                 const std::shared_ptr<RefObject>& target, const Type& type,
                 const PropertyInfo& property) {
    // The value is known to start with "{", so it is not empty here, and passing the check for "}"
    // means it has at least two characters. For "{Binding Path=Name}" the name is "Binding" and
    // the arguments are "Path=Name". The prefix is cut off the name because extensionNs already
    // holds its namespace.
    std::string_view value = TrimSpace(attribute.value);
    if (value.back() != '}') Fail(node, "The markup extension " + Quote(value) + " is not closed.");
    std::string_view inner = TrimSpace(value.substr(1, value.size() - 2));
    const size_t nameEnd = inner.find_first_of(" \t\r\n");
    std::string_view name = inner.substr(0, nameEnd);
    std::string_view arguments =
        nameEnd == std::string_view::npos ? std::string_view() : TrimSpace(inner.substr(nameEnd));
    if (const size_t colon = name.find(':'); colon != std::string_view::npos)
      name = name.substr(colon + 1);
    const std::string& ns = attribute.extensionNs;
    if (IsMarkupNamespace(ns) && name == "Null" && arguments.empty()) {
      if (property.Accepts && !property.Accepts(Object()))
        Fail(node, "The property " + Quote(attribute.local) + " cannot be null.");
      Write(node, target, property, Object());
    } else if (ns == FormsXmlNamespace && name == "Binding") {
      if (!property.Bindable || !dynamic_cast<BindableObject*>(target.get()))
        Fail(node, "The property " + Quote(attribute.local) + " of " + Quote(type.Name()) +
                       " is not bindable.");
      // "Path=Name" and "Path = Name" both give "Name". Without an equals sign the word is kept,
      // so "{Binding Path}" and "{Binding PathLength}" bind to properties of those names.
      // "{Binding}" gives an empty path, which ValidPath accepts.
      std::string_view path = arguments;
      if (path.compare(0, 4, "Path") == 0) {
        std::string_view rest = TrimSpace(path.substr(4));
        if (!rest.empty() && rest.front() == '=') path = TrimSpace(rest.substr(1));
      }
      if (path.find_first_of(",= \t") != std::string_view::npos)
        Fail(node, "The binding " + Quote(value) + " takes only a path.");
      if (!ValidPath(path)) Fail(node, "The binding path " + Quote(path) + " is not a valid path.");
      const BindableProperty* bindable = property.Bindable;
      // The path is copied into a string because the view points into the node's text. The
      // static_cast relies on the dynamic_cast above having succeeded for this target.
      Apply(node, "Binding " + property.Name, [target, bindable, path = std::string(path)] {
        static_cast<BindableObject&>(*target).SetBinding(*bindable, Binding(path));
      });
    } else {
      Fail(node, "The markup extension " + Quote(value) + " is not known.");
    }
  }

  void SetFromText(const Node& at, const std::shared_ptr<RefObject>& target,
                   const PropertyInfo& property, std::string_view text) {
    // The converter is chosen by the property's value type. Conversion and the Accepts check
    // happen at once even for the root, so bad text is reported before any queued change has run;
    // only the setter call may wait.
    const ValueConverter* converter = ValueConverters::Find(property.ValueType);
    if (!converter)
      Fail(at, "The property " + Quote(property.Name) +
                   " cannot be set from text; it takes an element.");
    Object value;
    if (!converter->FromText(text, value) || (property.Accepts && !property.Accepts(value)))
      Fail(at, "The value " + Quote(text) + " is not valid for the property " +
                   Quote(property.Name) + ", which takes " + converter->Expected + ".");
    Write(at, target, property, std::move(value));
  }

  void Write(const Node& at, const std::shared_ptr<RefObject>& target, const PropertyInfo& property,
             Object value) {
    if (!property.CanWrite()) Fail(at, "The property " + Quote(property.Name) + " is read-only.");
    const PropertyInfo* p = &property;
    Apply(at, "Setting " + property.Name,
          [target, p, value = std::move(value)] { p->Setter(target.get(), value); });
  }

  void PropertyElement(const Node& node, const std::shared_ptr<RefObject>& target,
                       const Type& type) {
    const size_t dot = node.local.find('.');
    const std::string ownerName = node.local.substr(0, dot);
    const std::string propertyName = node.local.substr(dot + 1);
    // The owner in "StackLayout.Orientation" is looked up as a type of its own. It may be the
    // target's type or one of its bases, and the property is then searched on that owner, not on
    // the target's type.
    const Type& owner = ResolveType(node, node.ns, ownerName);
    if (&owner != &type && !type.IsSubclassOf(owner))
      Fail(node, "The property element " + Quote(node.local) + " does not belong to " +
                     Quote(type.Name()) + ".");
    const PropertyInfo& property = FindProperty(node, owner, propertyName);
    if (!node.attributes.empty())
      Fail(node, "The property element " + Quote(node.local) + " cannot have attributes.");
    std::vector<const Node*> elements;
    for (const auto& child : node.children) {
      if (child->local.find('.') != std::string::npos)
        Fail(*child, "The property element " + Quote(child->local) + " stands inside " +
                         Quote(node.local) + ".");
      elements.push_back(child.get());
    }
    const std::string_view text = TrimSpace(node.text);
    if (!elements.empty() && !text.empty())
      Fail(node, "The element " + Quote(node.local) + " mixes text and elements.");
    // An empty property element is checked like the others but then changes nothing, so the
    // property keeps its value.
    if (elements.empty() && text.empty()) return;
    SetFromContent(node, target, type, property, elements, text);
  }

  void SetFromContent(const Node& at, const std::shared_ptr<RefObject>& target, const Type& type,
                      const PropertyInfo& property, const std::vector<const Node*>& elements,
                      std::string_view text) {
    if (elements.empty()) {
      SetFromText(at, target, property, text);
      return;
    }
    std::vector<std::shared_ptr<RefObject>> objects;
    // All the elements are built before deciding how they are used, because Accepts needs the
    // finished object.
    for (const Node* element : elements)
      objects.push_back(Create(*element));
    const Object first(objects.front());
    // A single element becomes the property's value if the property can be written and does not
    // refuse it. A read-only list, or a list property that refuses a single item, falls through to
    // the collection case below, so a list with one item works like a list with several.
    if (objects.size() == 1 && property.CanWrite() &&
        (!property.Accepts || property.Accepts(first))) {
      Write(*elements.front(), target, property, first);
      return;
    }
    // Otherwise the elements are items of the collection the property holds.
    Object collection;
    if (property.CanRead())
      Guard(at, "Reading " + property.Name, [&] { collection = property.Getter(target.get()); });
    // An element that holds children (a layout) is a value of the property, not its list.
    const Type* collectionType = collection && !dynamic_cast<Element*>(collection.Get())
                                     ? TypeRegistry::TypeOf(*collection.Get())
                                     : nullptr;
    if (!collectionType || !collectionType->IsCollection()) {
      if (objects.size() > 1)
        Fail(*elements[1], "The property " + Quote(property.Name) + " of " + Quote(type.Name()) +
                               " takes one element.");
      Fail(*elements.front(), "The property " + Quote(property.Name) + " cannot take a " +
                                  Quote(elements.front()->local) + ".");
    }
    // Each item is its own step with its own node, so a refused item is reported at its own
    // position.
    for (size_t i = 0; i < objects.size(); ++i) {
      auto item = objects[i];
      Apply(*elements[i], "Adding " + elements[i]->local + " to " + property.Name,
            [collection, collectionType, item] {
              collectionType->AddItem(*collection.Get(), Object(item));
            });
    }
  }

  std::string source_;
  std::unordered_map<std::string, const Type*> types_;
  std::unordered_map<std::string, std::string> namespaces_;
  std::shared_ptr<NameScope> names_;
  std::vector<Deferred> deferred_;
  bool deferring_ = false;
};

// Sets the root's content property to null after a failed load, so the root shows no content
// rather than keeping earlier content. It does nothing when the type is not registered or its
// content property cannot be written. A standard exception from the setter is swallowed, since the
// markup error is the one the caller must see.
void LeaveWithoutContent(Element& root) {
  const Type* type = TypeRegistry::TypeOf(root);
  const PropertyInfo* content = type ? type->ContentProperty() : nullptr;
  if (!content || !content->CanWrite()) return;
  try {
    content->Setter(&root, Object());
  } catch (const std::exception&) {
    // A content property that refuses null keeps what it had.
  }
}

}  // namespace

void LoadFromXaml(const std::shared_ptr<Element>& root, std::string_view markup,
                  std::string_view sourceName) {
  if (!root) throw ArgumentException("root must not be null");
  // Types must be registered before Builder looks them up. This stands outside the try block, so
  // an error from it reaches the caller without touching the root.
  RegisterFormsTypes();
  const std::string source(sourceName);
  try {
    std::unique_ptr<Node> document = DocumentReader(source).Read(markup);
    // The document is declared before the builder and outlives it, as the queued steps need. The
    // scope is replaced after LoadRoot succeeds, and becomes null when the new markup has no
    // names.
    Builder builder(source);
    builder.LoadRoot(*document, root);
    root->SetNameScope(builder.TakeNames());
  } catch (const MarkupException&) {
    LeaveWithoutContent(*root);
    root->SetNameScope(nullptr);
    throw;
  }
}

// The initialiser of the static local runs once, even when several threads call at the same time,
// and later calls return at once. If it throws, the next call tries again.
void RegisterFormsTypes() {
  static const bool registered = [] {
    const std::string ns(FormsTypeNamespace);
    TypeRegistry::Class<BindableObject>("BindableObject").InNamespace(ns);
    PropertyInfo& context = TypeRegistry::Custom(
        TypeRegistry::Ensure(typeid(BindableObject)), "BindingContext",
        [](const RefObject* o) { return static_cast<const BindableObject*>(o)->BindingContext(); },
        [](RefObject* o, const Object& v) {
          static_cast<BindableObject*>(o)->SetBindingContext(v);
        });
    context.ValueType = typeid(Object);
    TypeRegistry::Class<Element>("Element").Inherits<BindableObject>().InNamespace(ns);
    TypeRegistry::Class<View>("View").Inherits<Element>().InNamespace(ns);
    TypeRegistry::Class<Layout>("Layout")
        .Inherits<View>()
        .InNamespace(ns)
        .Items<std::shared_ptr<View>>();
    TypeRegistry::Class<StackLayout>("StackLayout")
        .Inherits<Layout>()
        .InNamespace(ns)
        .Creatable()
        .Property("Orientation", &StackLayout::Orientation, &StackLayout::SetOrientation);
    TypeRegistry::Class<ContentView>("ContentView")
        .Inherits<Layout>()
        .InNamespace(ns)
        .Creatable()
        .Property("Content", &ContentView::Content, &ContentView::SetContent)
        .ContentProperty("Content");
    TypeRegistry::Class<ScrollView>("ScrollView")
        .Inherits<ContentView>()
        .InNamespace(ns)
        .Creatable()
        .Property("Orientation", &ScrollView::Orientation, &ScrollView::SetOrientation);
    // Not creatable, so Create rejects a Page element inside the markup, but it may still be the
    // root element, as the root object already exists.
    TypeRegistry::Class<Page>("Page")
        .Inherits<Element>()
        .InNamespace(ns)
        .Property("Content", &Page::Content, &Page::SetContent)
        .ContentProperty("Content");
    TypeRegistry::Class<ContentPage>("ContentPage").Inherits<Page>().InNamespace(ns).Creatable();
    // SetFromText finds these converters through the value type of properties such as Orientation;
    // an enum without one could not be set from an attribute.
    ValueConverters::Enum<StackOrientation>(
        {{"Vertical", StackOrientation::Vertical}, {"Horizontal", StackOrientation::Horizontal}});
    ValueConverters::Enum<ScrollOrientation>({{"Vertical", ScrollOrientation::Vertical},
                                              {"Horizontal", ScrollOrientation::Horizontal},
                                              {"Both", ScrollOrientation::Both}});
    ValueConverters::Enum<FontAttributes>({{"None", FontAttributes::None},
                                           {"Bold", FontAttributes::Bold},
                                           {"Italic", FontAttributes::Italic}},
                                          true);
    return true;
  }();
  (void)registered;
}

}  // namespace xf
