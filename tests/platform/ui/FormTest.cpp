// Forms: implicit load, fresh reload after Unload, Show and its events,
// modal forms played by the scripted user, the registry by name, End.

#include "UiTest.h"

#include "platform/rt/Error.h"

namespace platform::ui::testing {
namespace {

class Lifecycle : public Form {
 public:
  static inline Log log;
  static inline int constructed = 0;
  int cancelQuery = 0;

  Lifecycle() : Form("Lifecycle") {
    ++constructed;
    SetCaption("Design caption");
    // The handler unloads its own form and then reads its caption, to show that the object
    // outlives Unload until the handler returns.
    Close_Cmd.Click = [this] {
      Unload(*this);
      log.push_back("after unload: " + Caption());  // the object is still there
    };
  }
  CommandButton Close_Cmd{this, "Close_Cmd"};

 protected:
  void Form_Load() override { log.push_back("Load (caption " + Caption() + ")"); }
  void Form_Activate() override { log.push_back("Activate"); }
  void Form_Resize() override { log.push_back("Resize"); }
  // The mode is 1 when code calls Unload and 0 when the close box is used; any nonzero cancelQuery
  // copied into cancel keeps the form loaded.
  void Form_QueryUnload(int& cancel, int mode) override {
    log.push_back("QueryUnload " + std::to_string(mode));
    cancel = cancelQuery;
  }
  void Form_Unload(int&) override { log.push_back("Unload"); }
};
VARNELL_REGISTER_FORM(Lifecycle)

class Dialog : public Form {
 public:
  Dialog() : Form("Dialog") {
    SetCaption("Enter a name");
    // OK hides the dialog instead of unloading it, so a modal Show returns and the caller can
    // still read Name_Txt afterwards.
    OK_Cmd.Click = [this] { Hide(); };
  }
  TextBox Name_Txt{this, "Name_Txt"};
  CommandButton OK_Cmd{this, "OK_Cmd"};
};
VARNELL_REGISTER_FORM(Dialog)

class Main : public Form {
 public:
  Log log;
  Main() : Form("Main") {
    Ask_Cmd.Click = [this] {
      log.push_back("before Show");
      // A modal Show blocks until the dialog is hidden; in a test, the scripted user's OnModal
      // handler plays the dialog during this call.
      Forms::Get<Dialog>().Show(vbModal, this);
      log.push_back("after Show: " + Forms::Get<Dialog>().Name_Txt.Text());
    };
  }
  CommandButton Ask_Cmd{this, "Ask_Cmd"};
  TextBox Other_Txt{this, "Other_Txt"};
};
VARNELL_REGISTER_FORM(Main)

class BrokenLoad : public Form {
 public:
  static inline int loads = 0;
  BrokenLoad() : Form("BrokenLoad") {}

 protected:
  // Only the first load raises, so a second Get proves that the failed instance was dropped and a
  // new one was built.
  void Form_Load() override {
    if (++loads == 1) platform::rt::Raise(platform::rt::kFileNotFound);
  }
};

class FormLifecycle : public UiTest {
 protected:
  // The log and the counter are static and would otherwise carry over from earlier tests.
  void SetUp() override {
    Lifecycle::log.clear();
    Lifecycle::constructed = 0;
  }
};

TEST_F(FormLifecycle, FirstReferenceLoadsBeforeThePropertyIsSet) {
  FormRef<Lifecycle> form;
  EXPECT_FALSE(form.IsLoaded());
  // The first use through the reference loads the form, so Form_Load sees the design caption
  // before "Changed" is set.
  form->SetCaption("Changed");
  EXPECT_EQ(Lifecycle::log, (Log{"Load (caption Design caption)"}));
  EXPECT_EQ(form->Caption(), "Changed");
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(Lifecycle::constructed, 1);
}

TEST_F(FormLifecycle, UnloadRunsItsEventsAndTheNextReferenceLoadsAFreshForm) {
  FormRef<Lifecycle> form;
  form->SetCaption("Changed");
  EXPECT_TRUE(Unload(*form));
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(Lifecycle::log, (Log{"Load (caption Design caption)", "QueryUnload 1", "Unload"}));
  // Dereferencing after Unload builds a new object, so the caption is back to its design value and
  // two objects have been constructed.
  EXPECT_EQ(form->Caption(), "Design caption");
  EXPECT_EQ(Lifecycle::constructed, 2);
}

TEST_F(FormLifecycle, QueryUnloadCanKeepTheForm) {
  Lifecycle& form = Forms::Get<Lifecycle>();
  form.cancelQuery = 1;
  EXPECT_FALSE(Unload(form));
  EXPECT_TRUE(Forms::IsLoaded<Lifecycle>());
  EXPECT_EQ(&Forms::Get<Lifecycle>(), &form);
  EXPECT_EQ(Lifecycle::log.back(), "QueryUnload 1");
}

TEST_F(FormLifecycle, TheCloseBoxRunsTheUnloadPath) {
  Forms::Get<Lifecycle>().Show();
  user.Close(Forms::Get<Lifecycle>());
  EXPECT_FALSE(Forms::IsLoaded<Lifecycle>());
  // The last entry is "Unload", so the second-to-last entry is the QueryUnload mode that the close
  // box produced.
  EXPECT_EQ(Lifecycle::log[Lifecycle::log.size() - 2], "QueryUnload 0");  // vbFormControlMenu
}

TEST_F(FormLifecycle, AFormUnloadedByItsOwnHandlerLivesUntilTheHandlerReturns) {
  Forms::Get<Lifecycle>().Show();
  user.Click(Forms::Get<Lifecycle>().Close_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Lifecycle>());
  EXPECT_EQ(Lifecycle::log.back(), "after unload: Design caption");
}

// Resize fires only on the first Show. A second Show after Hide gives only Activate. Setting the
// same width twice gives one Resize, because only a real size change raises it.
TEST_F(FormLifecycle, ShowRaisesResizeOnceThenActivateAndSizeChangesRaiseResize) {
  Lifecycle& form = Forms::Get<Lifecycle>();
  form.Show();
  form.Hide();
  form.Show();
  form.SetWidth(6000);
  form.SetWidth(6000);
  EXPECT_EQ(Lifecycle::log, (Log{"Load (caption Design caption)", "Resize", "Activate", "Activate", "Resize"}));
  EXPECT_EQ(Screen().ActiveForm(), &form);
  EXPECT_EQ(Screen().ActiveControl(), &form.Close_Cmd);
}

// The outer size of 4620 by 3465 twips leaves an inner size of 4500 by 3000. In pixels, 4500 and
// 3000 divided by 15 twips per pixel give 300 and 200.
TEST_F(FormLifecycle, ScaleSizeIsTheInnerSizeInTheFormsUnits) {
  Lifecycle& form = Forms::Get<Lifecycle>();
  form.Move(0, 0, 4620, 3465);
  EXPECT_DOUBLE_EQ(form.ScaleWidth(), 4500);
  EXPECT_DOUBLE_EQ(form.ScaleHeight(), 3000);
  form.SetScaleMode(vbPixels);
  EXPECT_DOUBLE_EQ(form.ScaleWidth(), 300);
  EXPECT_DOUBLE_EQ(form.ScaleHeight(), 200);
}

TEST_F(FormLifecycle, FormsAreFoundByName) {
  // Names match regardless of case. Find returns null until the form is loaded, while GetByName
  // loads it. An unknown name raises kObjectRequired.
  EXPECT_TRUE(Forms::IsRegistered("lifecycle"));
  EXPECT_EQ(Forms::Find("Lifecycle"), nullptr);
  Form& f = Forms::GetByName("LIFECYCLE");
  EXPECT_EQ(&f, &Forms::Get<Lifecycle>());
  EXPECT_EQ(Forms::Find("lifecycle"), &f);
  EXPECT_EQ(f.FindControl("close_cmd"), &Forms::Get<Lifecycle>().Close_Cmd);
  try {
    Forms::GetByName("NoSuchForm");
    FAIL() << "no error";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::rt::kObjectRequired);
  }
}

TEST_F(FormLifecycle, AFormWhoseLoadFailsIsNotKept) {
  BrokenLoad::loads = 0;
  EXPECT_THROW(Forms::Get<BrokenLoad>(), platform::rt::RuntimeError);
  EXPECT_FALSE(Forms::IsLoaded<BrokenLoad>());
  Forms::Get<BrokenLoad>();
  EXPECT_EQ(BrokenLoad::loads, 2);
}

TEST_F(FormLifecycle, EndDropsEveryFormWithoutUnloadEvents) {
  Forms::Get<Lifecycle>().Show();
  Forms::Get<Main>();
  // End throws EndProgram and drops every loaded form without QueryUnload or Unload, so the log
  // still ends at "Activate".
  EXPECT_THROW(End(), EndProgram);
  EXPECT_TRUE(Forms::Loaded().empty());
  EXPECT_EQ(Lifecycle::log.back(), "Activate");
}

TEST_F(UiTest, AModalFormIsPlayedByTheScriptedUserBeforeShowReturns) {
  Main& main = Forms::Get<Main>();
  main.Show();
  // The handler runs while Ask_Cmd's Show is blocked. The main form is behind the modal dialog, so
  // clicking it raises UserActionError.
  user.OnModal("Dialog", [&](Form& f) {
    auto& dialog = static_cast<Dialog&>(f);
    EXPECT_EQ(Forms::TopModal(), &dialog);
    EXPECT_EQ(dialog.Owner(), &main);
    EXPECT_THROW(user.Click(main.Other_Txt), UserActionError);  // behind the modal form
    user.Type(dialog.Name_Txt, "Ada");
    user.Click(dialog.OK_Cmd);
  });
  user.Click(main.Ask_Cmd);
  EXPECT_EQ(main.log, (Log{"before Show", "after Show: Ada"}));
  EXPECT_EQ(Forms::TopModal(), nullptr);
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(UiTest, AnUnexpectedOrUnclosedModalFormFailsWithItsCaption) {
  Main& main = Forms::Get<Main>();
  main.Show();
  try {
    user.Click(main.Ask_Cmd);
    FAIL() << "no failure";
  } catch (const UnexpectedDialog& e) {
    EXPECT_NE(std::string(e.what()).find("Enter a name"), std::string::npos) << e.what();
  }
  // The failed Show leaves the dialog loaded. Unloading it lets the next click show it afresh, and
  // a handler that leaves it open fails the same way.
  Unload(Forms::Get<Dialog>());
  user.OnModal("Dialog", [](Form&) {});
  EXPECT_THROW(user.Click(main.Ask_Cmd), UnexpectedDialog);
}

TEST_F(UiTest, ShowingAVisibleFormModallyIsAnError) {
  Dialog& d = Forms::Get<Dialog>();
  d.Show();
  try {
    // Showing a form modally while it is already visible raises kFormAlreadyDisplayed.
    d.Show(vbModal);
    FAIL() << "no error";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::rt::kFormAlreadyDisplayed);
  }
}

// A modeless dialog shown with its page as owner closes with the page: the
// page hidden or unloaded (a wizard's Cancel), the dialog is hidden, never
// left behind with an OK that would fill a page no longer shown. A form
// shown without an owner stays.
TEST_F(UiTest, AModelessFormClosesWithItsOwner) {
  enum class Leave { kHide, kUnload };
  for (Leave leave : {Leave::kHide, Leave::kUnload}) {
    // DiscardAll resets every form, so each pass starts without the previous pass's page and
    // dialog.
    Forms::DiscardAll();
    Main& page = Forms::Get<Main>();
    page.Show();
    Dialog& dialog = Forms::Get<Dialog>();
    dialog.Show(vbModeless, &page);
    Lifecycle& other = Forms::Get<Lifecycle>();
    other.Show();
    EXPECT_EQ(dialog.Owner(), &page);
    // Either way of leaving the page hides its owned dialog, while "other", shown without an
    // owner, stays visible.
    if (leave == Leave::kHide) page.Hide();
    else Unload(page);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(dialog.IsLoaded());  // hidden: it keeps its folder for the next time
    EXPECT_TRUE(other.Visible());
  }
}

}  // namespace
}  // namespace platform::ui::testing
