// The widgets of the Qt display: made for the model's controls, and brought
// in line with them on each refresh.

#include "QtDisplayImpl.h"

namespace platform::ui::qt {
namespace {

// The text a label shows: an access key's "&" is dropped, "&&" is one "&".
QString WithoutAccessKey(const std::string& caption) {
  std::string s;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    s += caption[i];
  }
  return Q(s);
}

// A check box's or option's caption as the platform shows it: when the
// control is high enough for two lines, wrapped at blanks to the room beside
// its mark (its own line breaks kept, a word longer than the room on a line
// of its own); else as given, on one line.
QString MarkCaption(const std::string& caption, QAbstractButton* button, bool option) {
  const QString text = Q(caption);
  const QFontMetrics metrics = button->fontMetrics();
  if (button->height() < 2 * metrics.lineSpacing()) return text;
  QStyleOptionButton style;
  style.initFrom(button);
  const int room = button->style()
                       ->subElementRect(option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &style,
                                        button)
                       .width();
  // An access key's "&" takes no room.
  auto width = [&metrics](const QString& piece) { return metrics.horizontalAdvance(QString(piece).remove('&')); };
  QStringList lines;
  QString given = text;
  given.replace("\r\n", "\n").replace('\r', '\n');
  for (const QString& line : given.split('\n')) {
    QString current;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
      if (current.isEmpty()) {
        current = word;
      } else if (width(current + ' ' + word) <= room) {
        current += ' ' + word;
      } else {
        lines << current;
        current = word;
      }
    }
    lines << current;
  }
  return lines.join('\n');
}

QPixmap PixmapOf(const Picture& picture) {
  if (picture.HasPixels()) {
    QImage image(picture.Rgb->data(), picture.Width, picture.Height, picture.Width * 3, QImage::Format_RGB888);
    return QPixmap::fromImage(image.copy());
  }
  if (!picture.FileName.empty()) {
    QPixmap pixmap;
    if (pixmap.load(Q(platform::files::ToNative(picture.FileName).string()))) return pixmap;  // bytes: binary
  }
  return {};
}

QColor ColourOf(long colour) {
  std::uint32_t v = ColourValue(colour);  // red | green << 8 | blue << 16
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The text of a disabled control: the platform's grey text.
QColor GreyText() { return ColourOf(vbGrayText); }

// Sets two palette colours of the active and inactive groups, only when one
// differs (a palette change goes to every child and repaints). A disabled
// control shows its text in the platform's grey on disabledBack (its own
// back colour unless told).
void SetColours(QWidget* w, QPalette::ColorRole backRole, const QColor& back, QPalette::ColorRole foreRole,
                const QColor& fore, std::optional<QColor> disabledBack = std::nullopt) {
  const QPalette& now = w->palette();
  const QColor grey = GreyText();
  const QColor offBack = disabledBack.value_or(back);
  if (now.color(QPalette::Active, backRole) == back && now.color(QPalette::Active, foreRole) == fore &&
      now.color(QPalette::Inactive, backRole) == back && now.color(QPalette::Inactive, foreRole) == fore &&
      now.color(QPalette::Disabled, backRole) == offBack && now.color(QPalette::Disabled, foreRole) == grey)
    return;
  QPalette p = now;
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, backRole, back);
    p.setColor(group, foreRole, fore);
  }
  p.setColor(QPalette::Disabled, backRole, offBack);
  p.setColor(QPalette::Disabled, foreRole, grey);
  w->setPalette(p);
}

// The model's colours on a widget: edits, lists and grids take them as the
// colours of their text area, buttons as the button's, the rest as the
// window's, which they fill unless they are windowless (an image, a line or
// a shape shows what lies under it). Every disabled control looks disabled:
// grey text, and a text area the button face's grey instead of its back
// colour, so that a disabled box is not taken for one that can be typed in.
void ShowColours(QWidget* w, long back, long fore, bool windowless = false) {
  QColor b = ColourOf(back), f = ColourOf(fore);
  if (windowless) {
    SetColours(w, QPalette::WindowText, f, QPalette::WindowText, f);
  } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w)) {
    SetColours(w, QPalette::Base, b, QPalette::Text, f, ColourOf(vbButtonFace));
  } else if (qobject_cast<QPushButton*>(w)) {
    SetColours(w, QPalette::Button, b, QPalette::ButtonText, f);
  } else {
    // Filled with the role the widget fills with (an option's or check box's
    // is the button role, not the window's) and written in its text role.
    if (!w->autoFillBackground()) w->setAutoFillBackground(true);
    SetColours(w, QPalette::Window, b, QPalette::WindowText, f);
    if (w->backgroundRole() != QPalette::Window || w->foregroundRole() != QPalette::WindowText)
      SetColours(w, w->backgroundRole(), b, w->foregroundRole(), f);
  }
}

// The pointer a form or control asks for over its widget (vbDefault: the
// widget's own).
void ShowPointer(QWidget* w, int pointer) {
  QVariant shown = w->property("pointer");
  if (shown.isValid() ? shown.toInt() == pointer : pointer == vbDefault) return;
  w->setProperty("pointer", pointer);
  std::optional<Qt::CursorShape> shape;
  switch (pointer) {
    case vbArrow: shape = Qt::ArrowCursor; break;
    case vbCrosshair: shape = Qt::CrossCursor; break;
    case vbIbeam: shape = Qt::IBeamCursor; break;
    case vbHourglass: shape = Qt::WaitCursor; break;
    case vbNoDrop: shape = Qt::ForbiddenCursor; break;
    case vbArrowHourglass: shape = Qt::BusyCursor; break;
    default: break;
  }
  if (shape) w->setCursor(*shape);
  else w->unsetCursor();
}

// Places in a text: the model counts bytes of its UTF-8 text, with a line
// end of CR LF as two; the widget counts UTF-16 units of what it shows, a
// line end as one. ShownPosition converts the model's place into the
// widget's; ModelPosition (QtDisplayInput.cpp) the other way.
int ShownPosition(const std::string& text, int modelPosition) {
  int shown = 0;
  const int end = std::clamp(modelPosition, 0, static_cast<int>(text.size()));
  for (int i = 0; i < end;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int step = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (byte == '\r' && i + 1 < static_cast<int>(text.size()) && text[i + 1] == '\n') step = 2;
    if (i + step > end) break;  // a place inside a character or a line end
    shown += step == 4 ? 2 : 1;
    i += step;
  }
  return shown;
}

// What a text widget shows of a model's text: a line end of CR LF (or a
// lone CR) is one line break.
QString ShownText(const std::string& text) {
  QString shown = Q(text);
  shown.replace("\r\n", "\n").replace('\r', '\n');
  return shown;
}

// The caret and the selection of a text are the model's: a text set by the
// program has its caret at the start, so a long text in a narrow box shows
// its start (Qt would put the caret, and the view, at the end); Ctrl+A's
// selection shows. Only the box with the focus shows its selection, as the
// desktop draws it; the others show their caret's place. The model's
// places (bytes, CR LF two) become the widget's.
struct ShownSelection {
  int start = 0, length = 0;
};
ShownSelection ShownSelectionOf(const std::string& text, int start, int length, bool focused) {
  const int from = ShownPosition(text, start);
  if (!focused) return {from, 0};
  return {from, ShownPosition(text, start + length) - from};
}

void ShowSelection(QLineEdit& line, ShownSelection selection) {
  const int size = static_cast<int>(line.text().size());
  const int start = std::clamp(selection.start, 0, size);
  const int length = std::clamp(selection.length, 0, size - start);
  if (length > 0) {
    if (line.selectionStart() != start || line.selectionLength() != length) line.setSelection(start, length);
  } else if (line.hasSelectedText() || line.cursorPosition() != start) {
    line.setCursorPosition(start);
  }
}

void ShowSelection(QPlainTextEdit& edit, ShownSelection selection) {
  const int size = static_cast<int>(edit.toPlainText().size());
  const int start = std::clamp(selection.start, 0, size);
  const int length = std::clamp(selection.length, 0, size - start);
  QTextCursor cursor = edit.textCursor();
  if (cursor.anchor() == start && cursor.position() == start + length) return;
  cursor.setPosition(start);
  if (length > 0) cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
}

}  // namespace

// The widget a control gets, by its kind.
QWidget* QtDisplay::Impl::Ensure(Window& window, Control& control) {
  auto found = window.controls.find(control.hWnd());
  if (found != window.controls.end()) {
    if (found->second) return found->second;
    window.controls.erase(found);  // its container's widget went, and it with it
  }
  if (dynamic_cast<Menu*>(&control) || dynamic_cast<CommonDialog*>(&control)) return nullptr;
  QWidget* parent = window.widget.get();
  if (Control* container = control.Container())
    if (QWidget* p = Ensure(window, *container)) parent = p;
  QWidget* w = nullptr;
  if (dynamic_cast<CommandButton*>(&control)) {
    auto* b = new FocusMarkButton(parent);
    b->setAutoDefault(false);
    w = b;
  } else if (dynamic_cast<Label*>(&control)) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w = l;
  } else if (auto* t = dynamic_cast<TextBox*>(&control)) {
    w = t->MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit(parent)) : new QLineEdit(parent);
  } else if (dynamic_cast<RichTextBox*>(&control)) {
    w = new QPlainTextEdit(parent);
  } else if (dynamic_cast<Frame*>(&control)) {
    w = new QGroupBox(parent);
  } else if (dynamic_cast<OptionButton*>(&control)) {
    auto* r = new QRadioButton(parent);
    r->setAutoExclusive(false);
    w = r;
  } else if (dynamic_cast<CheckBox*>(&control)) {
    auto* c = new QCheckBox(parent);
    c->setTristate(true);
    w = c;
  } else if (dynamic_cast<HScrollBar*>(&control)) {
    w = new QScrollBar(Qt::Horizontal, parent);
  } else if (dynamic_cast<VScrollBar*>(&control)) {
    w = new QScrollBar(Qt::Vertical, parent);
  } else if (dynamic_cast<ProgressBar*>(&control)) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 1000);
    p->setTextVisible(false);
    w = p;
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto* c = new QComboBox(parent);
    c->setEditable(combo->Style() != vbComboDropdownList);
    ChooseFromPopup(c);
    w = c;
  } else if (dynamic_cast<DriveListBox*>(&control)) {
    auto* c = new QComboBox(parent);
    ChooseFromPopup(c);
    w = c;
  } else if (dynamic_cast<DirListBox*>(&control)) {
    // The folders from the drive's root down to the open one, each opened
    // under the one that holds it, and the open folder's sub-folders.
    auto* t = new FolderTree(parent);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setIndentation(std::max(8, t->fontMetrics().horizontalAdvance("mm")));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setProperty("folders", true);
    w = t;
  } else if (dynamic_cast<ListControl*>(&control)) {
    w = new EntryList(parent);
  } else if (dynamic_cast<ListView*>(&control)) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->header()->setMinimumSectionSize(1);
    t->header()->setStretchLastSection(false);
    w = t;
  } else if (dynamic_cast<MSFlexGrid*>(&control)) {
    w = new GridWidget(parent);
  } else if (dynamic_cast<PictureBox*>(&control) || dynamic_cast<Image*>(&control)) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w = l;
  } else {
    auto* f = new QFrame(parent);
    f->setFrameShape(dynamic_cast<Line*>(&control) ? QFrame::HLine : QFrame::Box);
    w = f;
  }
  w->setObjectName(Q(control.Name()));
  // The model moves the focus: Qt's follows it (ShowFocusAndTabOrder) and
  // its chain follows the tab order, but a click never moves it.
  w->setFocusPolicy(control.CanHaveFocus() ? Qt::TabFocus : Qt::NoFocus);
  window.controls[control.hWnd()] = w;
  Watch(w, window.form->hWnd(), control.hWnd());
  return w;
}

void QtDisplay::Impl::Update(Control& control, QWidget* w) {
  const bool focused = control.Parent().ActiveControl() == &control;
  w->setGeometry(Px(control.LeftTwips()), Px(control.TopTwips()), Px(control.WidthTwips()),
                 Px(control.HeightTwips()));
  w->setEnabled(control.Enabled());
  w->setToolTip(Q(control.ToolTipText()));
  const auto& font = control.Font();
  QFont qf(Q(font.Name));
  qf.setPointSizeF(font.Size > 0 ? font.Size : 8.25);
  qf.setBold(font.Bold);
  qf.setItalic(font.Italic);
  if (w->font() != qf) w->setFont(qf);
  // A locked one-line box (a total, a result) is read, not typed into: in
  // the window's own colour it would look like a field to fill, so it shows
  // on the button face, as the platform's read-only boxes do.
  long back = control.BackColor();
  if (auto* box = dynamic_cast<TextBox*>(&control); box && box->Locked() && !box->MultiLine() &&
                                                     static_cast<std::uint32_t>(back) ==
                                                         static_cast<std::uint32_t>(vbWindowBackground))
    back = vbButtonFace;
  ShowColours(w, back, control.ForeColor(),
              dynamic_cast<Image*>(&control) || dynamic_cast<Line*>(&control) || dynamic_cast<Shape*>(&control));
  ShowPointer(w, control.MousePointer());

  if (auto* b = dynamic_cast<CommandButton*>(&control)) {
    auto* q = static_cast<QPushButton*>(w);
    if (q->text() != Q(b->Caption())) q->setText(Q(b->Caption()));
    q->setDefault(b->Default());
    // A graphical button shows its picture (beside its caption, if any).
    const Picture& picture = b->Picture();
    const QString key = b->Style() == 1 && !picture.IsEmpty()
                            ? Q(picture.FileName) + "#" + QString::number(reinterpret_cast<quintptr>(picture.Rgb.get()))
                            : QString();
    if (q->property("picture").toString() != key) {
      const QPixmap pixmap = key.isEmpty() ? QPixmap() : PixmapOf(picture);
      q->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
      if (!pixmap.isNull()) q->setIconSize(pixmap.size());
      q->setProperty("picture", key);
    }
  } else if (auto* l = dynamic_cast<Label*>(&control)) {
    auto* q = static_cast<QLabel*>(w);
    QString text = WithoutAccessKey(l->Caption());
    if (q->text() != text) q->setText(text);
    q->setWordWrap(l->WordWrap());
  } else if (auto* t = dynamic_cast<TextBox*>(&control)) {
    const ShownSelection selection = ShownSelectionOf(t->Text(), t->SelStart(), t->SelLength(), focused);
    if (auto* q = qobject_cast<QLineEdit*>(w)) {
      if (q->isReadOnly() != t->Locked()) q->setReadOnly(t->Locked());
      if (q->text() != Q(t->Text())) q->setText(Q(t->Text()));
      ShowSelection(*q, selection);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      if (p->isReadOnly() != t->Locked()) p->setReadOnly(t->Locked());
      if (p->toPlainText() != ShownText(t->Text())) p->setPlainText(ShownText(t->Text()));
      ShowSelection(*p, selection);
    }
  } else if (auto* r = dynamic_cast<RichTextBox*>(&control)) {
    auto* q = static_cast<QPlainTextEdit*>(w);
    // A locked box is read: its text is selected and copied, not edited.
    if (q->isReadOnly() != r->Locked()) q->setReadOnly(r->Locked());
    if (q->toPlainText() != ShownText(r->Text())) q->setPlainText(ShownText(r->Text()));
    ShowSelection(*q, ShownSelectionOf(r->Text(), r->SelStart(), r->SelLength(), focused));
  } else if (auto* f = dynamic_cast<Frame*>(&control)) {
    static_cast<QGroupBox*>(w)->setTitle(Q(f->Caption()));
  } else if (auto* o = dynamic_cast<OptionButton*>(&control)) {
    auto* q = static_cast<QRadioButton*>(w);
    const QString text = MarkCaption(o->Caption(), q, true);
    if (q->text() != text) q->setText(text);
    q->setChecked(o->Value());
  } else if (auto* c = dynamic_cast<CheckBox*>(&control)) {
    auto* q = static_cast<QCheckBox*>(w);
    const QString text = MarkCaption(c->Caption(), q, false);
    if (q->text() != text) q->setText(text);
    q->setCheckState(c->Value() == vbChecked ? Qt::Checked : c->Value() == vbGrayed ? Qt::PartiallyChecked
                                                                                   : Qt::Unchecked);
  } else if (auto* s = dynamic_cast<ScrollBar*>(&control)) {
    auto* q = static_cast<QScrollBar*>(w);
    q->setRange(std::min(s->Min(), s->Max()), std::max(s->Min(), s->Max()));
    q->setValue(s->Value());
  } else if (auto* p = dynamic_cast<ProgressBar*>(&control)) {
    double span = p->Max() - p->Min();
    static_cast<QProgressBar*>(w)->setValue(span > 0 ? static_cast<int>((p->Value() - p->Min()) / span * 1000) : 0);
  } else if (auto* list = dynamic_cast<ListControl*>(&control)) {
    QStringList entries;
    for (int i = 0; i < list->ListCount(); ++i) entries << Q(list->List(i));
    if (auto* q = qobject_cast<QListWidget*>(w)) {
      bool same = q->count() == entries.size();
      for (int i = 0; same && i < entries.size(); ++i) same = q->item(i)->text() == entries[i];
      if (!same) {
        q->clear();
        q->addItems(entries);
      }
      // A list of check boxes shows each entry's box; a list of several
      // selected entries shows them selected.
      auto* box = dynamic_cast<ListBox*>(list);
      const bool checks = box && box->Style() == vbListBoxCheckbox;
      const bool several = box && !checks && box->MultiSelect() != 0;
      const auto mode = several ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection;
      if (q->selectionMode() != mode) q->setSelectionMode(mode);
      for (int i = 0; i < q->count(); ++i) {
        QListWidgetItem* item = q->item(i);
        const Qt::ItemFlags flags = checks ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable)
                                           : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (item->flags() != flags) item->setFlags(flags);
        if (checks) {
          const Qt::CheckState state = box->Selected(i) ? Qt::Checked : Qt::Unchecked;
          if (item->data(Qt::CheckStateRole) != QVariant(static_cast<int>(state))) item->setCheckState(state);
        } else if (item->data(Qt::CheckStateRole).isValid()) {
          item->setData(Qt::CheckStateRole, QVariant());
        }
        if (several && item->isSelected() != box->Selected(i)) item->setSelected(box->Selected(i));
      }
      // A list with the focus and no entry highlighted shows its focus mark
      // on the first entry, as on the platform, selecting none.
      if (list->ListIndex() < 0 && focused && q->count() > 0) {
        if (q->currentRow() != 0) q->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        if (!several && !q->selectedItems().isEmpty()) q->clearSelection();
      } else {
        if (q->currentRow() != list->ListIndex())
          q->setCurrentRow(list->ListIndex(),
                           several ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
        // The chosen entry shows chosen, also where the focus mark stood on
        // it before it was chosen and after the focus has gone elsewhere.
        if (!several) {
          QListWidgetItem* chosen = list->ListIndex() >= 0 ? q->item(list->ListIndex()) : nullptr;
          if (chosen && !chosen->isSelected()) chosen->setSelected(true);
          if (!chosen && !q->selectedItems().isEmpty()) q->clearSelection();
        }
      }
      // An empty list with the focus draws its focus mark round its inside.
      if (auto* entries = dynamic_cast<EntryList*>(q); entries && entries->FocusMark() != (focused && q->count() == 0))
        entries->SetFocusMark(focused && q->count() == 0);
    } else if (auto* q = qobject_cast<QComboBox*>(w)) {
      bool same = q->count() == entries.size();
      for (int i = 0; same && i < entries.size(); ++i) same = q->itemText(i) == entries[i];
      if (!same) {
        q->clear();
        q->addItems(entries);
      }
      q->setCurrentIndex(list->ListIndex());
      if (q->isEditable()) q->setEditText(Q(UserActions::ReadText(control)));
    }
  } else if (auto* folders = dynamic_cast<DirListBox*>(&control)) {
    UpdateFolders(*folders, static_cast<QTreeWidget*>(w));
  } else if (auto* lv = dynamic_cast<ListView*>(&control)) {
    UpdateListView(*lv, static_cast<QTreeWidget*>(w));
  } else if (auto* g = dynamic_cast<MSFlexGrid*>(&control)) {
    UpdateGrid(*g, static_cast<GridWidget*>(w));
  } else if (auto* pb = dynamic_cast<PictureBox*>(&control)) {
    // What code drew into the box, else its picture; its border only when
    // it has one (a borderless box holding options draws no line across
    // the frame around them).
    auto* q = static_cast<QLabel*>(w);
    const QFrame::Shape border = pb->BorderStyle() != 0 ? QFrame::Box : QFrame::NoFrame;
    if (q->frameShape() != border) q->setFrameShape(border);
    const Picture& shown = pb->Drawing().HasPixels() ? pb->Drawing() : pb->Picture();
    QString key = Q(shown.FileName) + "#" + QString::number(reinterpret_cast<quintptr>(shown.Rgb.get()));
    if (q->property("picture").toString() != key || q->pixmap().isNull()) {
      q->setPixmap(PixmapOf(shown));
      q->setProperty("picture", key);
    }
  } else if (auto* im = dynamic_cast<Image*>(&control)) {
    auto* q = static_cast<QLabel*>(w);
    if (q->property("picture").toString() != Q(im->Picture().FileName) || q->pixmap().isNull()) {
      QPixmap pixmap = PixmapOf(im->Picture());
      q->setScaledContents(im->Stretch());
      q->setPixmap(pixmap);
      q->setProperty("picture", Q(im->Picture().FileName));
    }
  }
  w->setVisible(control.Visible());
}

// A folder list: the drive's root, each folder down to the open one under
// the one that holds it, and the open folder's sub-folders under it; each
// item keeps its ListIndex (-AncestorCount() .. ListCount() - 1), and the
// highlighted folder is current.
void QtDisplay::Impl::UpdateFolders(DirListBox& folders, QTreeWidget* tree) {
  const int above = folders.AncestorCount();
  QStringList shown;
  for (int i = -above; i < folders.ListCount(); ++i) {
    const std::string path = folders.List(i);
    shown << (i == -above ? Q(path) : Q(platform::files::GetFileName(path)));
  }
  // What the tree shows now, in the same order.
  QStringList now;
  std::vector<QTreeWidgetItem*> items;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    items.push_back(item);
    now << item->text(0);
    for (int k = 0; k < item->childCount(); ++k) walk(item->child(k));
  };
  if (tree->topLevelItemCount()) walk(tree->topLevelItem(0));
  if (now != shown || tree->property("above").toInt() != above) {
    tree->clear();
    items.clear();
    const QIcon open = tree->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = tree->style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* holder = nullptr;
    for (int k = 0; k < shown.size(); ++k) {
      const int index = k - above;
      auto* item = holder ? new QTreeWidgetItem(holder) : new QTreeWidgetItem(tree);
      item->setText(0, shown[k]);
      item->setIcon(0, index < 0 ? open : closed);
      item->setData(0, Qt::UserRole, index);
      items.push_back(item);
      if (index < 0) holder = item;  // the next folder lies in this one
    }
    tree->expandAll();
    tree->setProperty("above", above);
  }
  QTreeWidgetItem* current = nullptr;
  for (QTreeWidgetItem* item : items)
    if (item->data(0, Qt::UserRole).toInt() == folders.ListIndex()) current = item;
  if (tree->currentItem() != current) {
    tree->setCurrentItem(current);
    if (current) tree->scrollToItem(current);
  }
}

// A grid: the model's rows, columns, sizes and texts; fixed cells in their
// colours as headings that stay in place; cells the program marked in pale
// red; the current cell, kept in view when it moves (a form
// opens with its headings and first rows in view).
void QtDisplay::Impl::UpdateGrid(MSFlexGrid& g, GridWidget* q) {
  if (q->rowCount() != g.Rows()) q->setRowCount(g.Rows());
  if (q->columnCount() != g.Cols()) q->setColumnCount(g.Cols());
  SetColours(q, QPalette::Highlight, ColourOf(g.BackColorSel()), QPalette::HighlightedText, ColourOf(g.ForeColorSel()));
  // Fixed cells in their own colours; marked cells (a batch's failed run) in
  // pale red with dark red text, never in the highlight's colours, so that a
  // marked row is not taken for the selected one; the others take the grid's.
  const QBrush fixedBack(ColourOf(g.BackColorFixed())), fixedFore(ColourOf(g.ForeColorFixed()));
  const QBrush markBack(QColor(255, 204, 204)), markFore(QColor(128, 0, 0));
  std::vector<int> widths, heights;
  for (int c = 0; c < g.Cols(); ++c) widths.push_back(Px(g.ColWidth(c)));
  for (int r = 0; r < g.Rows(); ++r) heights.push_back(Px(g.RowHeight(r)));
  // A row a person dragged higher or lower (its line) keeps that height.
  for (const auto& [row, height] : q->personHeights)
    if (row < g.Rows()) heights[static_cast<std::size_t>(row)] = height;
  for (int r = 0; r < g.Rows(); ++r) {
    for (int c = 0; c < g.Cols(); ++c) {
      QTableWidgetItem* item = q->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        q->setItem(r, c, item);
      }
      const bool fixed = r < g.FixedRows() || c < g.FixedCols();
      const bool marked = !fixed && g.CellMarked(r, c);
      QBrush back = fixed ? fixedBack : marked ? markBack : QBrush();
      QBrush fore = fixed ? fixedFore : marked ? markFore : QBrush();
      if (item->background() != back) item->setBackground(back);
      if (item->foreground() != fore) item->setForeground(fore);
      QString text = Q(g.TextMatrix(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
  bool twoLines = false;
  for (int r = 0; r < g.FixedRows() && r < g.Rows(); ++r) twoLines = twoLines || heights[r] >= 2 * q->fontMetrics().lineSpacing();
  // A heading wider than its column: the column widens on the screen until
  // the heading fits, on the lines its row holds where headings wrap.
  const QFontMetrics metrics = q->fontMetrics();
  const int margin = 2 * (q->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, q) + 1) + 2;
  for (int c = 0; c < g.Cols(); ++c) {
    for (int r = 0; r < g.FixedRows() && r < g.Rows(); ++r) {
      const QString text = Q(g.TextMatrix(r, c));
      if (text.isEmpty()) continue;
      const int full = metrics.horizontalAdvance(text) + margin;
      auto fits = [&](int width) {
        if (width >= full) return true;
        if (!(g.WordWrap() || twoLines)) return false;
        const QRect room = metrics.boundingRect(QRect(0, 0, width - margin, 1 << 16), Qt::TextWordWrap, text);
        return room.width() <= width - margin && room.height() <= heights[r];
      };
      while (!fits(widths[c])) widths[c] = std::min(full, widths[c] + 4);
    }
  }
  q->Arrange(g.FixedRows(), g.FixedCols(), widths, heights);
  q->Wrap(g.WordWrap(), g.WordWrap() || twoLines);
  // A text cut at its cell's edge (too wide for its column, or wrapped onto
  // more lines than its row holds) is read whole in the cell's tip.
  for (int r = 0; r < g.Rows(); ++r) {
    const bool wraps = r < g.FixedRows() ? g.WordWrap() || twoLines : g.WordWrap();
    for (int c = 0; c < g.Cols(); ++c) {
      QTableWidgetItem* item = q->item(r, c);
      const QString& text = item->text();
      bool cut = false;
      if (!text.isEmpty()) {
        const int room = widths[c] - margin;
        if (!wraps) cut = metrics.horizontalAdvance(text) > room;
        else cut = metrics.boundingRect(QRect(0, 0, std::max(1, room), 1 << 16), Qt::TextWordWrap, text).height() > heights[r];
      }
      const QString tip = cut ? text : QString();
      if (item->toolTip() != tip) item->setToolTip(tip);
    }
  }
  if (g.Rows() > 0 && g.Cols() > 0) {
    const QPoint cell(g.Col(), g.Row()), shown = q->property("cell").toPoint();
    const bool first = !q->property("cell").isValid();
    if (q->currentRow() != g.Row() || q->currentColumn() != g.Col()) q->setCurrentCell(g.Row(), g.Col());
    // A current cell the program or the person moved comes into view; the
    // first one shown leaves the grid at its top.
    if (!first && cell != shown && g.Row() >= g.FixedRows() && g.Col() >= g.FixedCols())
      q->scrollTo(q->model()->index(g.Row(), g.Col()), QAbstractItemView::EnsureVisible);
    q->setProperty("cell", cell);
  }
}

// A list view in report view: the model's columns (headings and widths),
// its items with their sub-items, the selected item current.
void QtDisplay::Impl::UpdateListView(ListView& view, QTreeWidget* tree) {
  ColumnHeaders& headers = view.ColumnHeaders();
  int columns = std::max(1, headers.Count());
  if (tree->columnCount() != columns) tree->setColumnCount(columns);
  QStringList labels;
  for (int i = 1; i <= headers.Count(); ++i) labels << Q(headers.Item(i).Text);
  tree->setHeaderHidden(headers.Count() == 0 || view.View() != lvwReport);
  if (headers.Count() > 0) {
    QTreeWidgetItem* header = tree->headerItem();
    for (int i = 0; i < labels.size(); ++i)
      if (header->text(i) != labels[i]) header->setText(i, labels[i]);
    for (int i = 1; i <= headers.Count(); ++i)
      if (tree->columnWidth(i - 1) != Px(headers.Item(i).Width)) tree->setColumnWidth(i - 1, Px(headers.Item(i).Width));
  }
  ListItems& items = view.ListItems();
  while (tree->topLevelItemCount() > items.Count()) delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
  while (tree->topLevelItemCount() < items.Count()) tree->addTopLevelItem(new QTreeWidgetItem);
  QTreeWidgetItem* selected = nullptr;
  for (int i = 1; i <= items.Count(); ++i) {
    ListItem& item = items.Item(i);
    QTreeWidgetItem* row = tree->topLevelItem(i - 1);
    for (int c = 0; c < columns; ++c) {
      QString text = Q(c == 0 ? item.Text : item.SubItems(c));
      if (row->text(c) != text) row->setText(c, text);
    }
    if (item.Selected) selected = row;
  }
  if (tree->currentItem() != selected) tree->setCurrentItem(selected);
}

// The control with the model's focus has Qt's (the window's focus widget:
// it takes the keys and draws its focus frame); the window itself when no
// control has it. Qt's tab chain follows the model's TabIndex.
void QtDisplay::Impl::ShowFocusAndTabOrder(Window& window) {
  Form& form = *window.form;
  QWidget* top = window.widget.get();
  std::vector<Control*> stops;
  for (Control* c : form.Controls())
    if (c->CanHaveFocus() && window.controls.count(c->hWnd()) && window.controls[c->hWnd()]) stops.push_back(c);
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  std::vector<long> order;
  for (Control* c : stops) order.push_back(c->hWnd());
  if (order != window.tabOrder) {
    for (std::size_t i = 1; i < stops.size(); ++i)
      QWidget::setTabOrder(window.controls[stops[i - 1]->hWnd()], window.controls[stops[i]->hWnd()]);
    window.tabOrder = std::move(order);
  }
  // The focused control draws its focus frame, as on the platform, however
  // the focus came to it (the model moves it; Qt's styles draw the frame only
  // in a window whose focus the keyboard moved).
  if (!top->testAttribute(Qt::WA_KeyboardFocusChange)) {
    top->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* shown = top->focusWidget()) shown->update();
  }
  QWidget* focus = top;
  if (Control* active = form.ActiveControl())
    if (auto it = window.controls.find(active->hWnd()); it != window.controls.end() && it->second) focus = it->second;
  if (top->focusWidget() != focus && focus->isVisibleTo(top)) focus->setFocus(Qt::OtherFocusReason);
}

// A pop-up menu of the model as a QMenu: the visible items whose parent is
// the menu, submenus for items that have items of their own. items maps
// each action to its item.
QMenu* QtDisplay::Impl::BuildMenu(Form& form, Menu& menu, QWidget* parent, std::map<QAction*, Menu*>& items) {
  auto* q = new QMenu(parent);
  for (Control* c : form.Controls()) {
    auto* item = dynamic_cast<Menu*>(c);
    if (!item || item->ParentMenu() != &menu || !item->Visible()) continue;
    if (item->Caption() == "-") {
      q->addSeparator();
      continue;
    }
    bool hasItems = false;
    for (Control* d : form.Controls())
      if (auto* m = dynamic_cast<Menu*>(d); m && m->ParentMenu() == item) hasItems = true;
    QAction* action = nullptr;
    if (hasItems) {
      QMenu* sub = BuildMenu(form, *item, q, items);
      sub->setTitle(Q(item->Caption()));
      action = q->addMenu(sub);
    } else {
      action = q->addAction(Q(item->Caption()));
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      items[action] = item;
    }
    action->setObjectName(Q(item->Name()));
    action->setEnabled(item->Enabled());
  }
  return q;
}

void QtDisplay::Impl::Sync(Window& window) {
  Form& form = *window.form;
  QWidget* top = window.widget.get();
  // A form without a caption of its own (none, or the form's name a form
  // starts with) is titled with the program's name.
  const bool untitled = form.Caption().empty() || form.Caption() == form.Name();
  const QString title = Q(untitled ? App().Title : form.Caption());
  if (top->windowTitle() != title) top->setWindowTitle(title);
  ShowColours(top, form.BackColor(), form.ForeColor());
  ShowPointer(top, form.MousePointer());
  // The window's client area: the form less its borders and caption bar.
  const QRect place(Px(form.Left() + Form::kBorderTwips), Px(form.Top() + Form::kBorderTwips + Form::kCaptionTwips),
                    Px(form.Width() - 2 * Form::kBorderTwips),
                    Px(form.Height() - 2 * Form::kBorderTwips - Form::kCaptionTwips));
  // A form that lays its controls out again may be resized by the person,
  // larger than the size its program last gave it (what its layout needs),
  // never smaller; any other window keeps the size its program gives it.
  if (place.size() != window.personSize) window.layoutSize = place.size();
  const QSize largest = form.LaysOutOnResize() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : window.layoutSize;
  if (top->minimumSize() != window.layoutSize) top->setMinimumSize(window.layoutSize);
  if (top->maximumSize() != largest) top->setMaximumSize(largest);
  top->setGeometry(place);
  top->setEnabled(form.Enabled() && !window.blocked);
  // Controls that are gone (an element unloaded from an array).
  std::map<long, Control*> present;
  for (Control* c : form.Controls()) present[c->hWnd()] = c;
  for (auto it = window.controls.begin(); it != window.controls.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    Forget(form.hWnd(), it->first);
    delete it->second.data();  // null when its container went first
    it = window.controls.erase(it);
  }
  for (Control* c : form.Controls()) {
    QWidget* w = Ensure(window, *c);
    if (!w) continue;
    // A control moved into another container (SetContainer) moves with it.
    QWidget* parent = top;
    if (Control* container = c->Container())
      if (QWidget* p = Ensure(window, *container)) parent = p;
    if (w->parentWidget() != parent) w->setParent(parent);
    Update(*c, w);
  }
  // Stacking: a control's rank within its container.
  std::vector<Control*> byRank(form.Controls().begin(), form.Controls().end());
  std::stable_sort(byRank.begin(), byRank.end(), [](Control* a, Control* b) { return a->ZRank() < b->ZRank(); });
  for (Control* c : byRank)
    if (auto it = window.controls.find(c->hWnd()); it != window.controls.end() && it->second) it->second->raise();
  ShowFocusAndTabOrder(window);
}

}  // namespace platform::ui::qt
