// The source checks' eyes: a clang plugin loaded into the build's own compiles
// (-fplugin=..., cmake/SourceFacts.cmake) that writes what the checks judge, as
// the compiler understood it, to a file beside the object (<object>.facts, or
// the file given as -fplugin-arg-facts-out=FILE). Calls are matched by the
// declaration they call, handlers by the class they take, so an alias, a call
// split over lines, a string or a comment hides nothing. Only our files are
// read (under -fplugin-arg-facts-root=DIR, not a system header). One fact a
// line, fields split by "|":
//   FILE|LINE|write|WHAT|MARK          a file opened for writing, changed,
//                                      moved or deleted, or a library's save
//   FILE|LINE|read|WHAT|MARK           a file read by its own means: a stream
//                                      or fopen that reads, a descriptor's
//                                      read, the raw whole-file read, a
//                                      library's own load
//   FILE|LINE|list|WHAT|MARK           a folder listed: a directory iterator
//                                      made of a folder, opendir, glob, ...
//   FILE|LINE|column|made              a grid column made from a number
//   FILE|LINE|column|cell              a tool form's row of cells read by a
//                                      constant place
//   FILE|LINE|catch|TAKES|CLASS|RETHROWS|REPORTS|MARK
//                                      a handler: TAKES is "broad" (catch
//                                      (...), std::exception or
//                                      std::runtime_error), "error" (the error
//                                      base or a class of it), "other" (a
//                                      library's narrower error class) or
//                                      "signal" (a class of no error);
//                                      RETHROWS 1 when its block ends with a
//                                      bare throw; REPORTS 1 when it throws,
//                                      calls what does not return or tells the
//                                      person or the error in flight, writes
//                                      to a stream, or hands on what it
//                                      caught (a call, a value made or
//                                      returned from it)
//   FILE|LINE|using|NAMESPACE          a using-directive at namespace scope
//   FILE|LINE|number|WHAT              text read as a number or a number
//                                      written as text by a library's rules
//   FILE|LINE|close|WHAT               the C library's close (a call, its
//                                      address taken): a descriptor closed
//                                      by hand
//   FILE|LINE|alone|NAME|WHERE         a name FILE uses that is declared only
//                                      in WHERE, a file FILE does not include
//                                      (not even through its own includes):
//                                      FILE compiles only after another
// A precompiled header's compile writes beside it (<header>.pch.includes) the
// includes it read, "FROM|TO" a line, so that a unit made with it judges the
// names the header brought (alone) as if it had read those includes itself.
// MARK is the mark at the end of the line ("writes: KIND", "bytes: KIND",
// "lists: KIND", "boundary: KIND", "default: KIND"), empty when there is none.
// Built at configure time with the compiler's own headers (libclang-NN-dev);
// clang is built without RTTI, and so is this.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendOptions.h"
#include "clang/Frontend/FrontendPluginRegistry.h"
#include "clang/Lex/PPCallbacks.h"
#include "clang/Lex/Preprocessor.h"
#include "clang/Lex/PreprocessorOptions.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/raw_ostream.h"

namespace {

using clang::ASTContext;
using clang::CallExpr;
using clang::CXXCatchStmt;
using clang::CXXConstructExpr;
using clang::CXXMemberCallExpr;
using clang::CXXOperatorCallExpr;
using clang::CXXRecordDecl;
using clang::Decl;
using clang::DeclRefExpr;
using clang::Expr;
using clang::FileID;
using clang::FunctionDecl;
using clang::SourceLocation;
using clang::SourceManager;
using clang::Stmt;
using llvm::StringRef;

// Which files are ours, and their paths relative to the root.
class Files {
 public:
  Files(const SourceManager& sm, std::string root) : sm_(sm), root_(std::move(root)) {}

  // The path of the file of `loc` (where it is written, after macros) under
  // the root; empty when it is not ours.
  const std::string& PathOf(SourceLocation loc) {
    static const std::string none;
    if (loc.isInvalid()) return none;
    SourceLocation at = sm_.getExpansionLoc(loc);
    if (sm_.isInSystemHeader(at)) return none;
    return PathOfFile(sm_.getFileID(at));
  }

  const std::string& PathOfFile(FileID id) {
    auto found = paths_.find(id);
    if (found != paths_.end()) return found->second;
    std::string& path = paths_[id];
    if (const clang::FileEntry* entry = sm_.getFileEntryForID(id)) {
      std::string name = entry->tryGetRealPathName().str();
      if (name.empty()) name = entry->getName().str();
      llvm::SmallString<256> real;
      if (!llvm::sys::fs::real_path(name, real)) name = std::string(real.str());
      if (StringRef(name).startswith(root_ + "/")) path = name.substr(root_.size() + 1);
    }
    return path;
  }

  unsigned LineOf(SourceLocation loc) const { return sm_.getExpansionLineNumber(loc); }

  // The mark at the end of the line of `loc` ("writes: program state").
  std::string MarkOf(SourceLocation loc) const {
    SourceLocation at = sm_.getExpansionLoc(loc);
    bool invalid = false;
    StringRef buffer = sm_.getBufferData(sm_.getFileID(at), &invalid);
    if (invalid) return {};
    unsigned offset = sm_.getFileOffset(at);
    size_t start = buffer.rfind('\n', offset);
    start = start == StringRef::npos ? 0 : start + 1;
    size_t end = buffer.find('\n', offset);
    StringRef line = buffer.slice(start, end == StringRef::npos ? buffer.size() : end);
    for (StringRef kind : {"// writes: ", "// bytes: ", "// lists: ", "// boundary: ", "// default: "}) {
      size_t at_mark = line.rfind(kind);
      if (at_mark != StringRef::npos) return (kind.drop_front(3) + line.drop_front(at_mark + kind.size()).rtrim()).str();
    }
    return {};
  }

 private:
  const SourceManager& sm_;
  std::string root_;
  std::map<FileID, std::string> paths_;
};

// The include graph of the unit: which files each file includes (also those
// an include guard skipped).
class Includes : public clang::PPCallbacks {
 public:
  explicit Includes(std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>>& graph, const SourceManager& sm)
      : graph_(graph), sm_(sm) {}
  void InclusionDirective(SourceLocation hash, const clang::Token&, StringRef, bool, clang::CharSourceRange,
                          const clang::FileEntry* file, StringRef, StringRef, const clang::Module*,
                          clang::SrcMgr::CharacteristicKind) override {
    if (!file) return;
    if (const clang::FileEntry* from = sm_.getFileEntryForID(sm_.getFileID(sm_.getExpansionLoc(hash))))
      graph_[from].insert(file);
  }

 private:
  std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>>& graph_;
  const SourceManager& sm_;
};

std::string NameOf(const clang::NamedDecl* decl) {
  clang::PrintingPolicy policy(decl->getASTContext().getLangOpts());
  policy.SuppressInlineNamespace = true;
  policy.SuppressUnwrittenScope = true;
  std::string out;
  llvm::raw_string_ostream stream(out);
  decl->printQualifiedName(stream, policy);
  return stream.str();
}

bool DerivesFrom(const CXXRecordDecl* record, StringRef name, int depth = 0) {
  if (!record || depth > 30) return false;
  if (NameOf(record) == name) return true;
  record = record->getDefinition();
  if (!record) return false;
  for (const auto& base : record->bases())
    if (DerivesFrom(base.getType()->getAsCXXRecordDecl(), name, depth + 1)) return true;
  return false;
}

// The value of a constant argument; false when it is not one.
bool ConstantOf(const Expr* expr, const ASTContext& context, int64_t& value) {
  clang::Expr::EvalResult result;
  if (!expr || expr->isValueDependent() || !expr->EvaluateAsInt(result, context)) return false;
  value = result.Val.getInt().getExtValue();
  return true;
}

// A C string literal argument (through casts); null when it is not one.
const clang::StringLiteral* LiteralOf(const Expr* expr) {
  if (!expr) return nullptr;
  return llvm::dyn_cast<clang::StringLiteral>(expr->IgnoreParenImpCasts());
}

const llvm::StringSet<> kChangers = {
    // std::filesystem
    "std::filesystem::copy", "std::filesystem::copy_file", "std::filesystem::copy_symlink",
    "std::filesystem::rename", "std::filesystem::remove", "std::filesystem::remove_all",
    "std::filesystem::create_directory", "std::filesystem::create_directories", "std::filesystem::create_symlink",
    "std::filesystem::create_directory_symlink", "std::filesystem::create_hard_link", "std::filesystem::resize_file",
    "std::filesystem::permissions",
    // C and POSIX
    "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat", "link", "linkat", "symlink",
    "symlinkat", "chmod", "fchmod", "fchmodat", "chown", "lchown", "fchown", "fchownat", "truncate", "truncate64",
    "utime", "utimes", "utimensat", "futimens", "mkfifo", "mknod", "mkstemp", "mkstemp64", "mkstemps", "mkostemp",
    "mkostemps", "mkdtemp", "creat", "creat64",
    // the libraries' own writers
    "workbook_new", "workbook_new_opt", "sqlite3_open", "sqlite3_open_v2", "sqlite3_open16", "zipOpen", "zipOpen64",
    "zipOpen2", "zipOpen2_64", "zipOpen3", "zipOpen3_64"};

// Members of the libraries that change a file (class::member).
const llvm::StringSet<> kMemberChangers = {
    "QFile::remove", "QFile::rename", "QFile::copy", "QFile::link", "QFile::resize", "QFile::setPermissions",
    "QFile::moveToTrash", "QFileDevice::resize", "QFileDevice::setPermissions", "QDir::mkdir", "QDir::mkpath",
    "QDir::remove", "QDir::rmdir", "QDir::rmpath", "QDir::removeRecursively", "QDir::rename", "QSaveFile::commit",
    "QImageWriter::write", "QTextDocumentWriter::write", "QSettings::sync"};

// The C and POSIX calls that list a folder.
const llvm::StringSet<> kListers = {"opendir", "fdopendir", "readdir", "readdir64", "readdir_r", "scandir",
                                    "scandir64", "scandirat", "nftw", "nftw64", "ftw", "ftw64", "fts_open",
                                    "glob", "glob64", "getdents", "getdents64"};

// The C library's calls that close a descriptor.
const llvm::StringSet<> kClosers = {"close", "close_range", "closefrom", "posix_close"};

const llvm::StringSet<> kNumberReaders = {
    "strtod", "strtof", "strtold", "strtol", "strtoll", "strtoul", "strtoull", "strtoimax", "strtoumax", "strtod_l",
    "strtof_l", "strtold_l", "strtol_l", "strtoll_l", "strtoul_l", "strtoull_l", "wcstod", "wcstof", "wcstold", "wcstol",
    "wcstoll", "wcstoul", "wcstoull", "atof", "atoi", "atol", "atoll", "std::stoi", "std::stol", "std::stoll",
    "std::stoul", "std::stoull", "std::stof", "std::stod", "std::stold", "std::from_chars", "sscanf", "scanf", "fscanf",
    "vsscanf", "vscanf", "vfscanf", "swscanf"};

// The printf family: where the format is.
const std::map<std::string, unsigned> kPrintfFormat = {
    {"printf", 0}, {"fprintf", 1}, {"sprintf", 1}, {"snprintf", 2}, {"dprintf", 1}, {"asprintf", 1},
    {"vprintf", 0}, {"vfprintf", 1}, {"vsprintf", 1}, {"vsnprintf", 2}, {"vdprintf", 1}, {"vasprintf", 1}};

const llvm::StringSet<> kManipulators = {"std::setprecision", "std::fixed", "std::scientific", "std::hexfloat",
                                         "std::defaultfloat"};

// A printf format with a conversion of a floating number (%g, %.3f, %Le...).
bool FormatsFloat(StringRef format) {
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    size_t j = i + 1;
    if (j < format.size() && format[j] == '%') { i = j; continue; }
    while (j < format.size() && StringRef("-+ #0'").contains(format[j])) ++j;
    while (j < format.size() && (isdigit(format[j]) || format[j] == '*')) ++j;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && (isdigit(format[j]) || format[j] == '*')) ++j;
    }
    while (j < format.size() && StringRef("hlLqjzt").contains(format[j])) ++j;
    if (j < format.size() && StringRef("eEfFgGaA").contains(format[j])) return true;
    i = j;
  }
  return false;
}

class Visitor : public clang::RecursiveASTVisitor<Visitor> {
  using Base = clang::RecursiveASTVisitor<Visitor>;

 public:
  // lent_graph: the graph holds the includes of the precompiled header the
  // unit was made with, so what it declares is judged too.
  Visitor(ASTContext& context, Files& files, std::set<std::string>& facts,
          const std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>>& graph, bool lent_graph)
      : context_(context), sm_(context.getSourceManager()), files_(files), facts_(facts), graph_(graph),
        lent_graph_(lent_graph) {}

  bool shouldVisitTemplateInstantiations() const { return true; }

  bool TraverseDecl(Decl* decl) {
    if (!decl) return true;
    if (!llvm::isa<clang::TranslationUnitDecl>(decl) && files_.PathOf(decl->getLocation()).empty()) return true;
    // In an instantiation a name may be found where the template is used
    // (a lambda handed in, a trait): whether a file stands alone is judged
    // on the template as written.
    const bool instance = Instantiated(decl);
    instances_ += instance;
    const bool result = Base::TraverseDecl(decl);
    instances_ -= instance;
    return result;
  }

  bool VisitUsingDecl(clang::UsingDecl* declaration) {
    SourceLocation at = sm_.getExpansionLoc(declaration->getLocation());
    if (const clang::FileEntry* in = at.isValid() ? sm_.getFileEntryForID(sm_.getFileID(at)) : nullptr)
      for (const clang::UsingShadowDecl* shadow : declaration->shadows())
        shadows_[shadow->getTargetDecl()->getUnderlyingDecl()->getCanonicalDecl()].insert(in);
    return true;
  }

  bool VisitUsingDirectiveDecl(clang::UsingDirectiveDecl* directive) {
    const clang::DeclContext* where = directive->getDeclContext();
    while (where && where->isTransparentContext()) where = where->getParent();
    if (where && (where->isFileContext()))
      Fact(directive->getLocation(), "using|" + NameOf(directive->getNominatedNamespace()));
    return true;
  }

  bool VisitCXXConstructExpr(CXXConstructExpr* construct) {
    const CXXRecordDecl* made = construct->getConstructor()->getParent();
    const std::string name = NameOf(made);
    if (name == "std::basic_ostringstream" || name == "std::basic_stringstream")
      Fact(construct->getBeginLoc(), "number|stringstream");
    if ((name == "std::basic_ofstream" || name == "std::basic_fstream") && construct->getNumArgs() > 0 &&
        !construct->getConstructor()->isCopyOrMoveConstructor()) {
      const Expr* mode = construct->getNumArgs() > 1 ? construct->getArg(1) : nullptr;
      if (name == "std::basic_ofstream" || StreamModeWrites(mode))
        Write(construct->getBeginLoc(), "a file stream");
    }
    if (name == "std::basic_ifstream" || name == "std::basic_fstream") {
      if (construct->getNumArgs() > 0 && !construct->getConstructor()->isCopyOrMoveConstructor() &&
          (name == "std::basic_ifstream" || StreamModeReads(construct->getNumArgs() > 1 ? construct->getArg(1) : nullptr)))
        Read(construct->getBeginLoc(), "a file stream");
    } else if (name == "platform::files::WholeFile" && !construct->getConstructor()->isCopyOrMoveConstructor()) {
      Read(construct->getBeginLoc(), "the raw whole-file read");
    } else if ((name == "QPixmap" || name == "QImage" || name == "QImageReader") && construct->getNumArgs() > 0 &&
               IsQString(construct->getConstructor()->getParamDecl(0)->getType())) {
      Read(construct->getBeginLoc(), name + " of a file");
    } else if ((name == "std::filesystem::directory_iterator" || name == "std::filesystem::recursive_directory_iterator" ||
                name == "QDirIterator") &&
               construct->getNumArgs() > 0 && !construct->getConstructor()->isCopyOrMoveConstructor()) {
      List(construct->getBeginLoc(), name == "QDirIterator" ? "a QDir listing" : "a directory_iterator");
    }
    return true;
  }

  // A value of a grid column made from one of another type (a number).
  bool VisitCastExpr(clang::CastExpr* cast) {
    if (IsGridColumn(cast->getType()) && !IsGridColumn(cast->getSubExpr()->getType()))
      Fact(cast->getBeginLoc(), "column|made");
    return true;
  }

  // GridColumn{3}, GridColumn column{n}: a list that makes a column of a number.
  // (The list as written has no type: the type is its meaning's.)
  bool VisitInitListExpr(clang::InitListExpr* list) {
    const clang::InitListExpr* meant = list->isSemanticForm() ? list : list->getSemanticForm();
    if (meant && IsGridColumn(meant->getType()) && list->getNumInits() == 1 &&
        !IsGridColumn(list->getInit(0)->IgnoreImpCasts()->getType()))
      Fact(list->getBeginLoc(), "column|made");
    return true;
  }

  bool VisitDeclRefExpr(DeclRefExpr* ref) {
    if (const auto* function = llvm::dyn_cast<FunctionDecl>(ref->getDecl())) {
      const std::string name = NameOf(function);
      if (kManipulators.contains(name)) Fact(ref->getLocation(), "number|manipulator");
      // Known by the declaration, not the word: a member or a function of
      // ours named close is none of these; a using-declaration, a pointer
      // or a macro hides none.
      if (function->isExternC() && kClosers.contains(name)) Fact(ref->getLocation(), "close|" + name);
    }
    Alone(ref->getLocation(), ref->getFoundDecl());
    return true;
  }

  bool VisitMemberExpr(clang::MemberExpr* member) {
    Alone(member->getMemberLoc(), member->getMemberDecl());
    return true;
  }

  // "class X" or "struct X" (a friend, a C struct) declares X itself.
  bool TraverseElaboratedTypeLoc(clang::ElaboratedTypeLoc loc) {
    if (loc.getTypePtr()->getKeyword() != clang::ETK_None) return true;
    return Base::TraverseElaboratedTypeLoc(loc);
  }

  bool VisitTypeLoc(clang::TypeLoc loc) {
    const clang::Type* type = loc.getTypePtr();
    const clang::NamedDecl* decl = nullptr;
    if (const auto* typedefType = llvm::dyn_cast<clang::TypedefType>(type)) decl = typedefType->getDecl();
    else if (const auto* tag = llvm::dyn_cast<clang::TagType>(type)) decl = tag->getDecl();
    else if (const auto* special = llvm::dyn_cast<clang::TemplateSpecializationType>(type))
      decl = special->getTemplateName().getAsTemplateDecl();
    if (decl && !loc.getAs<clang::ElaboratedTypeLoc>()) Alone(loc.getBeginLoc(), decl);
    return true;
  }

  bool VisitCallExpr(CallExpr* call) {
    const FunctionDecl* callee = call->getDirectCallee();
    if (!callee) return true;
    const std::string name = NameOf(callee);
    const SourceLocation at = call->getBeginLoc();
    if (kChangers.contains(name)) {
      Write(at, name);
    } else if (name == "remove" && callee->getNumParams() == 1) {
      Write(at, "remove");
    } else if (name == "std::filesystem::last_write_time" && callee->getNumParams() >= 2 &&
               callee->getParamDecl(1)->getType().getAsString().find("error_code") == std::string::npos) {
      Write(at, name);
    } else if (name == "fopen" || name == "fopen64" || name == "freopen" || name == "freopen64" || name == "fdopen") {
      const clang::StringLiteral* mode = call->getNumArgs() > 1 ? LiteralOf(call->getArg(1)) : nullptr;
      if (!mode) {
        Write(at, name + " with a mode the check cannot read");
        Read(at, name + " with a mode the check cannot read");
      } else {
        if (mode->getString().find_first_of("wa+") != StringRef::npos) Write(at, name + " for writing");
        if (mode->getString().find_first_of("r+") != StringRef::npos) Read(at, name + " for reading");
      }
    } else if (name == "read" || name == "pread" || name == "pread64" || name == "readv" || name == "preadv" ||
               name == "preadv2") {
      Read(at, name + " of a descriptor");
    } else if (name == "platform::files::ReadWholeFile") {
      Read(at, "the raw whole-file read");
    } else if (kListers.contains(name)) {
      List(at, name);
    } else if (name == "platform::batchgrid::ColumnAt") {
      Fact(at, "column|made");
    } else if (name == "open" || name == "open64" || name == "openat" || name == "openat64") {
      const unsigned flagsAt = name.compare(0, 6, "openat") == 0 ? 2 : 1;
      int64_t flags = 0;
      if (call->getNumArgs() <= flagsAt || !ConstantOf(call->getArg(flagsAt), context_, flags))
        Write(at, name + " with flags the check cannot read");
      else if (flags & (01 | 02 | 0100 | 01000 | 02000 | 020000000))
        Write(at, name + " for writing");
    } else if (const auto* method = llvm::dyn_cast<clang::CXXMethodDecl>(callee)) {
      Member(call, method, at);
    }
    if (kNumberReaders.contains(name)) Fact(at, "number|" + name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
    if (name == "std::to_chars") Fact(at, "number|to_chars");
    auto format = kPrintfFormat.find(name);
    if (format != kPrintfFormat.end() && call->getNumArgs() > format->second) {
      const clang::StringLiteral* text = LiteralOf(call->getArg(format->second));
      bool floats = text && text->getCharByteWidth() == 1 && FormatsFloat(text->getString());
      for (unsigned i = format->second + 1; !text && i < call->getNumArgs(); ++i)
        floats = floats || call->getArg(i)->IgnoreParenImpCasts()->getType()->isRealFloatingType();
      if (floats) Fact(at, "number|printf");
    }
    if (const auto* op = llvm::dyn_cast<CXXOperatorCallExpr>(call)) Shift(op);
    return true;
  }

  bool VisitCXXCatchStmt(CXXCatchStmt* handler) {
    std::string takes = "broad", caught = "...";
    if (!handler->getCaughtType().isNull()) {
      const clang::QualType type = handler->getCaughtType().getNonReferenceType().getCanonicalType();
      const CXXRecordDecl* record = type->getAsCXXRecordDecl();
      caught = record ? NameOf(record) : type.getUnqualifiedType().getAsString();
      if (caught == "std::exception" || caught == "std::runtime_error") takes = "broad";
      else if (record && DerivesFrom(record, "platform::rt::Error")) takes = "error";
      else if (record && DerivesFrom(record, "std::exception")) takes = "other";
      else takes = "signal";  // no error: a signal that ends a loop or the program
    }
    const auto* block = llvm::dyn_cast_or_null<clang::CompoundStmt>(handler->getHandlerBlock());
    bool rethrows = false;
    if (block) {
      for (auto it = block->body_rbegin(); it != block->body_rend(); ++it) {
        if (llvm::isa<clang::NullStmt>(*it)) continue;
        const auto* last = llvm::dyn_cast<clang::CXXThrowExpr>(*it);
        rethrows = last && !last->getSubExpr();
        break;
      }
    }
    const bool reports = block && Reports(block, handler->getExceptionDecl());
    Fact(handler->getCatchLoc(), "catch|" + takes + "|" + caught + "|" + (rethrows ? "1" : "0") + "|" +
                                     (reports ? "1" : "0") + "|" + files_.MarkOf(handler->getCatchLoc()));
    return true;
  }

 private:
  // Whether a std::fstream's mode (none: in and out) opens for writing.
  bool StreamModeWrites(const Expr* mode) {
    int64_t value = 0;
    if (!mode || !ConstantOf(mode, context_, value)) return true;
    // libstdc++'s openmode: app 1, out 16, trunc 32.
    return (value & (1 | 16 | 32)) != 0;
  }

  // Whether a std::fstream's mode (none: in and out) opens for reading.
  bool StreamModeReads(const Expr* mode) {
    int64_t value = 0;
    if (!mode || !ConstantOf(mode, context_, value)) return true;
    return (value & 8) != 0;  // libstdc++'s openmode: in 8
  }

  static bool IsQString(clang::QualType type) {
    const CXXRecordDecl* text = type.getNonReferenceType()->getAsCXXRecordDecl();
    return text && NameOf(text) == "QString";
  }

  static bool IsGridColumn(clang::QualType type) {
    const auto* column = type.isNull() ? nullptr : type.getCanonicalType()->getAs<clang::EnumType>();
    return column && NameOf(column->getDecl()) == "platform::batchgrid::GridColumn";
  }

  // A tool form's row of cells: a list of words a member function of a form
  // (a class of bkedit::BatchToolForm) takes, whatever it is called.
  static bool IsRowOfCells(const Expr* object) {
    const auto* ref = object ? llvm::dyn_cast<DeclRefExpr>(object->IgnoreParenImpCasts()) : nullptr;
    const auto* parameter = ref ? llvm::dyn_cast<clang::ParmVarDecl>(ref->getDecl()) : nullptr;
    if (!parameter) return false;
    const auto* list = parameter->getType().getNonReferenceType()->getAsCXXRecordDecl();
    const auto* words = llvm::dyn_cast_or_null<clang::ClassTemplateSpecializationDecl>(list);
    if (!words || NameOf(words) != "std::vector" || words->getTemplateArgs().size() < 1 ||
        words->getTemplateArgs()[0].getKind() != clang::TemplateArgument::Type)
      return false;
    const CXXRecordDecl* word = words->getTemplateArgs()[0].getAsType()->getAsCXXRecordDecl();
    if (!word || NameOf(word) != "std::basic_string") return false;
    const auto* method = llvm::dyn_cast<clang::CXXMethodDecl>(parameter->getDeclContext());
    return method && DerivesFrom(method->getParent(), "bkedit::BatchToolForm");
  }

  void Member(const CallExpr* call, const clang::CXXMethodDecl* method, SourceLocation at) {
    const std::string owner = NameOf(method->getParent());
    const std::string name = method->getNameAsString();
    if (kMemberChangers.contains(owner + "::" + name)) {
      Write(at, owner + "::" + name);
    } else if (name == "save" && (owner == "QPixmap" || owner == "QImage" || owner == "QPicture") &&
               method->getNumParams() > 0 && !method->getParamDecl(0)->getType()->isPointerType()) {
      Write(at, owner + "::save");
    } else if (name == "open" && (owner == "std::basic_ofstream" || owner == "std::basic_ifstream" ||
                                  owner == "std::basic_fstream" || owner == "std::basic_filebuf")) {
      const Expr* mode = call->getNumArgs() > 1 ? call->getArg(1) : nullptr;
      if (owner == "std::basic_ofstream" || (owner != "std::basic_ifstream" && StreamModeWrites(mode)))
        Write(at, "a file stream");
      if (owner == "std::basic_ifstream" || (owner != "std::basic_ofstream" && StreamModeReads(mode)))
        Read(at, "a file stream");
    } else if (name == "load" && (owner == "QPixmap" || owner == "QImage" || owner == "QPicture") &&
               method->getNumParams() > 0 && !method->getParamDecl(0)->getType()->isPointerType()) {
      Read(at, owner + "::load");
    } else if ((name == "entryList" || name == "entryInfoList") && owner == "QDir") {
      List(at, "a QDir listing");
    } else if ((name == "operator[]" || name == "at") && owner == "std::vector") {
      const auto* member = llvm::dyn_cast<CXXMemberCallExpr>(call);
      const Expr* object = member ? member->getImplicitObjectArgument() : call->getArg(0);
      const Expr* place = call->getArg(member ? 0 : 1);
      int64_t constant = 0;
      if (IsRowOfCells(object) && ConstantOf(place, context_, constant)) Fact(at, "column|cell");
    } else if (name == "open" && (owner == "QFile" || owner == "QSaveFile" || owner == "QFileDevice")) {
      if (QtModeWrites(call)) Write(at, owner + "::open for writing");
    }
  }

  // Whether a Qt open mode names a flag that writes (or is no constant).
  bool QtModeWrites(const CallExpr* call) {
    bool writes = false, reads = false;
    std::vector<const Stmt*> todo;
    for (const Expr* arg : call->arguments()) todo.push_back(arg);
    while (!todo.empty()) {
      const Stmt* s = todo.back();
      todo.pop_back();
      if (!s) continue;
      if (const auto* ref = llvm::dyn_cast<DeclRefExpr>(s)) {
        if (const auto* constant = llvm::dyn_cast<clang::EnumConstantDecl>(ref->getDecl())) {
          StringRef flag = constant->getName();
          if (flag == "WriteOnly" || flag == "ReadWrite" || flag == "Append" || flag == "Truncate" || flag == "NewOnly")
            writes = true;
          else if (flag == "ReadOnly")
            reads = true;
        }
      }
      for (const Stmt* child : s->children()) todo.push_back(child);
    }
    return writes || !reads;
  }

  // A stream's ">>" into a number, a "<<" of a floating number.
  void Shift(const CXXOperatorCallExpr* op) {
    if (op->getNumArgs() != 2) return;
    const clang::QualType value = op->getArg(1)->IgnoreParenImpCasts()->getType().getNonReferenceType();
    const CXXRecordDecl* stream = op->getArg(0)->getType().getNonReferenceType()->getAsCXXRecordDecl();
    if (!stream) return;
    if (op->getOperator() == clang::OO_GreaterGreater && DerivesFrom(stream, "std::basic_istream") &&
        (value->isRealFloatingType() || (value->isIntegerType() && !value->isAnyCharacterType() && !value->isBooleanType())))
      Fact(op->getOperatorLoc(), "number|>>");
    if (op->getOperator() == clang::OO_LessLess && DerivesFrom(stream, "std::basic_ostream") &&
        value->isRealFloatingType())
      Fact(op->getOperatorLoc(), "number|<<");
  }

  // Whether a handler's block reports what it caught: it throws, calls what
  // does not return or what tells the person or the error in flight, writes
  // to a stream that is no string, or hands on what it caught. In a template
  // a call is known by its name.
  bool Reports(const Stmt* block, const clang::VarDecl* caught) {
    static const llvm::StringSet<> kTellers = {"HandleToolError", "ToolError", "ReportStartFailure",
                                               "DescribeCurrentException", "MsgBox", "Tell", "Report",
                                               "current_exception", "rethrow_exception"};
    std::vector<const Stmt*> todo{block};
    while (!todo.empty()) {
      const Stmt* s = todo.back();
      todo.pop_back();
      if (!s) continue;
      if (llvm::isa<clang::CXXThrowExpr>(s)) return true;
      if (const auto* call = llvm::dyn_cast<CallExpr>(s)) {
        const FunctionDecl* callee = call->getDirectCallee();
        if (callee && callee->isNoReturn()) return true;
        if (kTellers.contains(CalledName(call))) return true;
        const auto* op = llvm::dyn_cast<CXXOperatorCallExpr>(call);
        if (op && op->getOperator() == clang::OO_LessLess && op->getNumArgs() == 2) {
          const CXXRecordDecl* stream = op->getArg(0)->getType().getNonReferenceType()->getAsCXXRecordDecl();
          if (stream && DerivesFrom(stream, "std::basic_ostream") &&
              !DerivesFrom(stream, "std::basic_ostringstream") && !DerivesFrom(stream, "std::basic_stringstream"))
            return true;
        }
        const bool compares = op && op->isComparisonOp();
        if (caught && !compares)
          for (const Expr* arg : call->arguments())
            if (Mentions(arg, caught)) return true;
      }
      if (caught) {
        if (const auto* construct = llvm::dyn_cast<CXXConstructExpr>(s))
          for (const Expr* arg : construct->arguments())
            if (Mentions(arg, caught)) return true;
        if (const auto* construct = llvm::dyn_cast<clang::CXXUnresolvedConstructExpr>(s))
          for (const Expr* arg : construct->arguments())
            if (Mentions(arg, caught)) return true;
        if (const auto* ret = llvm::dyn_cast<clang::ReturnStmt>(s))
          if (Mentions(ret->getRetValue(), caught)) return true;
        if (const auto* assign = llvm::dyn_cast<clang::BinaryOperator>(s))
          if (assign->isAssignmentOp() && Mentions(assign->getRHS(), caught)) return true;
      }
      for (const Stmt* child : s->children()) todo.push_back(child);
    }
    return false;
  }

  // The unqualified name a call calls, also where a template leaves it
  // unresolved.
  static std::string CalledName(const CallExpr* call) {
    // A call of a function object (a std::function member): the object's name.
    if (const auto* op = llvm::dyn_cast<CXXOperatorCallExpr>(call); op && op->getOperator() == clang::OO_Call) {
      const Expr* object = op->getArg(0)->IgnoreParenImpCasts();
      if (const auto* member = llvm::dyn_cast<clang::MemberExpr>(object)) return member->getMemberDecl()->getNameAsString();
      if (const auto* ref = llvm::dyn_cast<DeclRefExpr>(object)) return ref->getDecl()->getNameAsString();
    }
    if (const FunctionDecl* callee = call->getDirectCallee()) return callee->getNameAsString();
    const Expr* callee = call->getCallee()->IgnoreParenImpCasts();
    if (const auto* member = llvm::dyn_cast<clang::UnresolvedMemberExpr>(callee)) return member->getMemberName().getAsString();
    if (const auto* member = llvm::dyn_cast<clang::CXXDependentScopeMemberExpr>(callee)) return member->getMember().getAsString();
    if (const auto* lookup = llvm::dyn_cast<clang::UnresolvedLookupExpr>(callee)) return lookup->getName().getAsString();
    if (const auto* lookup = llvm::dyn_cast<clang::DependentScopeDeclRefExpr>(callee)) return lookup->getDeclName().getAsString();
    return {};
  }

  static bool Mentions(const Stmt* s, const clang::VarDecl* var) {
    if (!s) return false;
    if (const auto* ref = llvm::dyn_cast<DeclRefExpr>(s))
      if (ref->getDecl() == var) return true;
    for (const Stmt* child : s->children())
      if (Mentions(child, var)) return true;
    return false;
  }

  static bool Instantiated(const Decl* decl) {
    if (const auto* function = llvm::dyn_cast<FunctionDecl>(decl)) return function->isTemplateInstantiation();
    if (const auto* record = llvm::dyn_cast<clang::ClassTemplateSpecializationDecl>(decl))
      return record->getSpecializationKind() != clang::TSK_ExplicitSpecialization;
    if (const auto* variable = llvm::dyn_cast<clang::VarTemplateSpecializationDecl>(decl))
      return variable->getSpecializationKind() != clang::TSK_ExplicitSpecialization;
    return false;
  }

  // A name used in one of our files that no file it includes (it, or what it
  // includes, and so on) declares.
  void Alone(SourceLocation loc, const clang::NamedDecl* decl) {
    // What a precompiled header declares is judged through the includes its
    // compile wrote beside it (the unit itself reads them no more); without
    // them, not at all.
    if (instances_ > 0 || loc.isInvalid() || !decl || sm_.isLoadedSourceLocation(loc) ||
        (!lent_graph_ && sm_.isLoadedSourceLocation(decl->getLocation())))
      return;
    if (loc.isMacroID()) {
      if (!sm_.isMacroArgExpansion(loc)) return;
      loc = sm_.getSpellingLoc(loc);
    }
    const std::string& path = files_.PathOf(loc);
    if (path.empty()) return;
    const clang::FileEntry* from = sm_.getFileEntryForID(sm_.getFileID(loc));
    if (!from) return;
    // A name brought in by a using-declaration is declared for the file by
    // any using-declaration it reads that brings in the same (its own may
    // stand in another scope than one of another source before it).
    if (const auto* shadow = llvm::dyn_cast<clang::UsingShadowDecl>(decl)) {
      auto brought = shadows_.find(shadow->getTargetDecl()->getUnderlyingDecl()->getCanonicalDecl());
      if (brought != shadows_.end())
        for (const clang::FileEntry* in : brought->second)
          if (Reaches(from, in)) return;
    }
    bool anywhere = false;
    for (const Decl* redecl : decl->redecls()) {
      SourceLocation at = sm_.getExpansionLoc(redecl->getLocation());
      const clang::FileEntry* in = at.isValid() ? sm_.getFileEntryForID(sm_.getFileID(at)) : nullptr;
      if (!in) return;  // built in, or made by the compiler
      anywhere = true;
      if (Reaches(from, in)) return;
    }
    if (!anywhere) return;
    SourceLocation at = sm_.getExpansionLoc(decl->getCanonicalDecl()->getLocation());
    // The C library's headers declare their types again under guards
    // (intptr_t in unistd.h and stdint.h): the first one read is the only one
    // the unit holds, so no C header is judged, nor a type name of the
    // standard library (size_t is both).
    if (sm_.isInSystemHeader(at) &&
        (llvm::isa<clang::TypedefNameDecl>(decl) || !StringRef(sm_.getFileEntryForID(sm_.getFileID(at))->getName()).contains("/c++/")))
      return;
    std::string where = files_.PathOfFile(sm_.getFileID(at));
    if (where.empty()) {
      llvm::SmallString<256> name(sm_.getFileEntryForID(sm_.getFileID(at))->getName());
      llvm::sys::path::remove_dots(name, true);
      where = std::string(name.str());
    }
    Fact(loc, "alone|" + NameOf(decl) + "|" + where);
  }

  bool Reaches(const clang::FileEntry* from, const clang::FileEntry* to) {
    if (from == to) return true;
    auto& reached = reach_[from];
    if (reached.empty()) {
      std::vector<const clang::FileEntry*> todo{from};
      reached.insert(from);
      while (!todo.empty()) {
        const clang::FileEntry* file = todo.back();
        todo.pop_back();
        auto edges = graph_.find(file);
        if (edges == graph_.end()) continue;
        for (const clang::FileEntry* next : edges->second)
          if (reached.insert(next).second) todo.push_back(next);
      }
    }
    return reached.count(to) > 0;
  }

  void Write(SourceLocation at, const std::string& what) { Fact(at, "write|" + what + "|" + files_.MarkOf(at)); }
  void Read(SourceLocation at, const std::string& what) { Fact(at, "read|" + what + "|" + files_.MarkOf(at)); }
  void List(SourceLocation at, const std::string& what) { Fact(at, "list|" + what + "|" + files_.MarkOf(at)); }

  void Fact(SourceLocation at, const std::string& rest) {
    const std::string& path = files_.PathOf(at);
    if (path.empty()) return;
    facts_.insert(path + "|" + std::to_string(files_.LineOf(at)) + "|" + rest);
  }

  ASTContext& context_;
  const SourceManager& sm_;
  Files& files_;
  std::set<std::string>& facts_;
  const std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>>& graph_;
  std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>> reach_;
  bool lent_graph_;
  int instances_ = 0;
  // The files that bring each declaration in by a using-declaration.
  std::map<const Decl*, std::set<const clang::FileEntry*>> shadows_;
};

using Graph = std::map<const clang::FileEntry*, std::set<const clang::FileEntry*>>;

// The includes a precompiled header's compile wrote (FILE: its .includes),
// added to GRAPH; false when there is no such file.
bool ReadLentIncludes(const std::string& file, clang::FileManager& manager, Graph& graph) {
  auto buffer = llvm::MemoryBuffer::getFile(file);
  if (!buffer) return false;
  llvm::SmallVector<StringRef, 0> lines;
  (*buffer)->getBuffer().split(lines, '\n', -1, false);
  for (StringRef line : lines) {
    auto [from, to] = line.split('|');
    auto from_entry = manager.getFile(from);
    auto to_entry = manager.getFile(to);
    if (from_entry && to_entry) graph[*from_entry].insert(*to_entry);
  }
  return true;
}

class Consumer : public clang::ASTConsumer {
 public:
  // includes_out: where a precompiled header's compile writes its includes
  // (empty in any other compile); lent_graph: GRAPH holds those of the
  // header this unit was made with.
  Consumer(std::string root, std::string out, std::string includes_out, std::shared_ptr<Graph> graph,
           bool lent_graph)
      : root_(std::move(root)), out_(std::move(out)), includes_out_(std::move(includes_out)),
        graph_(std::move(graph)), lent_graph_(lent_graph) {}

  void HandleTranslationUnit(ASTContext& context) override {
    Files files(context.getSourceManager(), root_);
    std::set<std::string> facts;
    Visitor visitor(context, files, facts, *graph_, lent_graph_);
    visitor.TraverseDecl(context.getTranslationUnitDecl());
    if (!includes_out_.empty()) WriteIncludes();
    std::error_code error;
    llvm::raw_fd_ostream out(out_, error);
    if (error) {
      llvm::errs() << "source facts: cannot write " << out_ << ": " << error.message() << "\n";
      return;
    }
    for (const std::string& fact : facts) out << fact << "\n";
  }

 private:
  void WriteIncludes() {
    std::error_code error;
    llvm::raw_fd_ostream out(includes_out_, error);
    if (error) {
      llvm::errs() << "source facts: cannot write " << includes_out_ << ": " << error.message() << "\n";
      return;
    }
    for (const auto& [from, tos] : *graph_)
      for (const clang::FileEntry* to : tos) out << from->getName() << "|" << to->getName() << "\n";
  }

  std::string root_, out_, includes_out_;
  std::shared_ptr<Graph> graph_;
  bool lent_graph_;
};

class Action : public clang::PluginASTAction {
 protected:
  std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(clang::CompilerInstance& compiler, StringRef) override {
    std::string out = out_;
    if (out.empty()) {
      const std::string& object = compiler.getFrontendOpts().OutputFile;
      if (!object.empty() && object != "-") out = object + ".facts";
    }
    // Nowhere to write (a compile with no object, such as -fsyntax-only,
    // and no out=): nothing is gathered. The include graph lives as long as
    // the consumer that reads it, so its callbacks are added only with one.
    if (out.empty() || root_.empty()) return std::make_unique<clang::ASTConsumer>();
    auto graph = std::make_shared<Graph>();
    compiler.getPreprocessor().addPPCallbacks(std::make_unique<Includes>(*graph, compiler.getSourceManager()));
    const std::string& lent = compiler.getPreprocessorOpts().ImplicitPCHInclude;
    bool lent_graph = !lent.empty() && ReadLentIncludes(lent + ".includes", compiler.getFileManager(), *graph);
    std::string includes_out;
    const clang::FrontendOptions& options = compiler.getFrontendOpts();
    if (options.ProgramAction == clang::frontend::GeneratePCH && !options.OutputFile.empty() &&
        options.OutputFile != "-")
      includes_out = options.OutputFile + ".includes";
    return std::make_unique<Consumer>(root_, out, includes_out, graph, lent_graph);
  }

  bool ParseArgs(const clang::CompilerInstance&, const std::vector<std::string>& args) override {
    for (const std::string& arg : args) {
      StringRef a(arg);
      if (a.consume_front("root=")) {
        llvm::SmallString<256> real;
        root_ = llvm::sys::fs::real_path(a, real) ? a.str() : std::string(real.str());
      } else if (a.consume_front("out=")) {
        out_ = a.str();
      }
    }
    return true;
  }

  ActionType getActionType() override { return AddAfterMainAction; }

 private:
  std::string root_, out_;
};

}  // namespace

static clang::FrontendPluginRegistry::Add<Action> kFacts("facts", "writes what the source checks judge");
