/*
 * These tests drive the Word automation object: CreateObject makes an application, its Documents
 * collection opens files, and each opened document is handed to the viewer callback installed in
 * SetUp. A document is handed over once, when the application becomes visible or when it is opened
 * on an application that already is. The fixture writes Help.doc into a temporary folder and
 * clears the opened-documents list before and after each test, so OpenedDocuments holds only that
 * test's requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/Paths.h"
#include "platform/office/Word.h"
#include "platform/rt/Error.h"

namespace platform::office {
namespace {

using com::Call;
using com::CreateObject;
using com::PutProperty;
using com::Variant;

class WordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the file's existence matters here; both "HELP.DOC" and "Help.doc" are expected to
    // resolve to it.
    std::ofstream(dir_ / "Help.doc") << "help";
    RegisterWord();
    ClearOpenedDocuments();
    // The viewer records paths instead of showing anything, so tests can count how often, and
    // which, files were shown.
    SetDocumentViewer([this](const std::filesystem::path& file) { shown_.push_back(file); });
  }
  void TearDown() override {
    // Clearing the viewer keeps this lambda, which captures the fixture, from being called after
    // the fixture is gone.
    SetDocumentViewer({});
    ClearOpenedDocuments();
  }
  std::string Doc(const std::string& name) const { return files::ToWindows(dir_ / name); }

  varnell::testing::TempFolder temp_{"word"};
  std::filesystem::path dir_ = temp_.Path();
  std::vector<std::filesystem::path> shown_;
};

TEST_F(WordTest, OpensReadOnlyAndShowsTheDocumentWhenVisible) {
  auto word = CreateObject("Word.Application");
  auto documents = Call(word, "Documents").ToObject();
  // Names are found without regard to case, as on the original platform.
  auto document = Call(documents, "Open", {Doc("HELP.DOC"), Variant::Missing(), true}).ToObject();
  EXPECT_TRUE(Call(document, "ReadOnly").ToBool());
  EXPECT_EQ(Call(documents, "Count").ToLong(), 1);
  EXPECT_TRUE(shown_.empty());  // not visible yet

  PutProperty(word, "Visible", true);
  ASSERT_EQ(shown_.size(), 1u);
  // equivalent compares the files themselves, so the case of the requested name does not matter.
  EXPECT_TRUE(std::filesystem::equivalent(shown_[0], dir_ / "Help.doc"));
  PutProperty(word, "Visible", true);
  EXPECT_EQ(shown_.size(), 1u);  // each document once

  // Opened on a visible application, a document is shown at once.
  Call(documents, "Open", {Doc("Help.doc")});
  EXPECT_EQ(shown_.size(), 2u);
  ASSERT_EQ(OpenedDocuments().size(), 2u);
  // The recorded path keeps the spelling it was requested with, not the name on disk.
  EXPECT_EQ(OpenedDocuments()[0].path, Doc("HELP.DOC"));
  EXPECT_TRUE(OpenedDocuments()[0].readOnly);
  EXPECT_FALSE(OpenedDocuments()[1].readOnly);
}

TEST_F(WordTest, MissingDocumentIsAnErrorAndOpensNothing) {
  auto word = CreateObject("Word.Application");
  PutProperty(word, "Visible", true);
  auto documents = Call(word, "Documents").ToObject();
  // One path is missing from the test folder and one lies on an unmapped drive; both must give
  // kFileNotFound with the path in the description.
  for (const std::string& path : {Doc("none.doc"), std::string("Q:\\unmapped\\x.doc")}) {
    SCOPED_TRACE(path);
    try {
      Call(documents, "Open", {path, Variant::Missing(), true});
      ADD_FAILURE() << "opened";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(rt::Code(e.number()), kFileNotFound);
      EXPECT_NE(e.description().find(path), std::string::npos);
    }
  }
  EXPECT_EQ(Call(documents, "Count").ToLong(), 0);
  EXPECT_TRUE(shown_.empty());
  // Failed opens still appear in OpenedDocuments, though Count stays 0 and nothing is shown.
  EXPECT_EQ(OpenedDocuments().size(), 2u);  // the requests are recorded all the same
}

TEST_F(WordTest, EachCreationIsANewApplication) {
  auto first = CreateObject("Word.Application");
  auto second = CreateObject("Word.Application");
  Call(Call(first, "Documents").ToObject(), "Open", {Doc("Help.doc")});
  EXPECT_EQ(Call(Call(second, "Documents").ToObject(), "Count").ToLong(), 0);
  Call(first, "Quit");
  // Quit empties the first application's Documents, and the reference to it still answers.
  EXPECT_EQ(Call(Call(first, "Documents").ToObject(), "Count").ToLong(), 0);
}

}  // namespace
}  // namespace platform::office
