#pragma once
// Stand-ins for the model forms that open the shared dialogs and receive
// their answers, with just the controls the dialogs fill. They are
// registered by name at run time, and only where this build has no form of
// that name.

#include "platform/ui/Ui.h"

namespace tributa::testing {

using platform::ui::ComboBox;
using platform::ui::CommandButton;
using platform::ui::Form;
using platform::ui::ListBox;

struct flow_frm : Form {
  flow_frm() : Form("flow_frm") {}
  ListBox Cover_List{this, "Cover_List"};
};

struct SP_frm : Form {
  SP_frm() : Form("SP_frm") {}
  ListBox Cover_List3{this, "Cover_List3"};
  ListBox WS_Item_List{this, "WS_Item_List"};
  ListBox WS_Name_List{this, "WS_Name_List"};
};

struct SP_frm2 : Form {
  SP_frm2() : Form("SP_frm2") {}
  ComboBox Fire_combo{this, "Fire_combo"};
  ListBox FireCFCover_List{this, "FireCFCover_List"};
  ComboBox TH_Combo{this, "TH_Combo"};
  ListBox THCFCover_List{this, "THCFCover_List"};
  ComboBox Elev_Combo{this, "Elev_Combo"};
  ComboBox Stream_Combo{this, "Stream_Combo"};
  ComboBox Soil_Combo{this, "Soil_Combo"};
};

struct SDRoads_frm : Form {
  SDRoads_frm() : Form("SDRoads_frm") {}
  ListBox Cover_list{this, "Cover_list"};
};

struct SPRE_frm : Form {
  SPRE_frm() : Form("SPRE_frm") {}
  ListBox Cover_List{this, "Cover_List"};
};

struct frmSplash_SP : Form {
  frmSplash_SP() : Form("frmSplash_SP") {}
};

struct frmSplash_flow : Form {
  frmSplash_flow() : Form("frmSplash_flow") {}
};

struct Acc_frm : Form {
  Acc_frm() : Form("Acc_frm") {}
};

template <class F>
void RegisterIfMissing(const char* name) {
  if (!platform::ui::Forms::IsRegistered(name)) platform::ui::Forms::Register<F>(name);
}

inline void RegisterCallerForms() {
  RegisterIfMissing<flow_frm>("flow_frm");
  RegisterIfMissing<SP_frm>("SP_frm");
  RegisterIfMissing<SP_frm2>("SP_frm2");
  RegisterIfMissing<SDRoads_frm>("SDRoads_frm");
  RegisterIfMissing<SPRE_frm>("SPRE_frm");
  RegisterIfMissing<frmSplash_SP>("frmSplash_SP");
  RegisterIfMissing<frmSplash_flow>("frmSplash_flow");
  RegisterIfMissing<Acc_frm>("Acc_frm");
}

// The entries of a list or combo box, in order.
inline std::vector<std::string> Entries(const platform::ui::ListControl& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
  return entries;
}

}  // namespace tributa::testing
