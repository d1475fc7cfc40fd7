#include "platform/qt/qt_common_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QTreeView>
#include <algorithm>
#include <exception>

#include "platform/painter/font_families.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_text.h"

namespace platform {

namespace {

// "*.ZPF;*.PRG" with extension "ZPF" as Qt's patterns in any letter case:
// "*.zpf *.[Zz][Pp][Ff] *.[Pp][Rr][Gg]"; "*.*" (every name, with a dot or
// not) and no pattern at all give "*". The plain extension comes first:
// Qt puts the first pattern's suffix on the typed name when the type
// changes, and a name must never end in a bracket pattern.
QString Patterns(const std::string& patterns, const std::string& extension) {
  QStringList out;
  for (QString p : FromText(patterns).split(QRegularExpression("[;, ]+"), Qt::SkipEmptyParts)) {
    if (p == "*.*" || p == "*") {
      out << "*";
      continue;
    }
    QString glob;
    for (QChar c : p) {
      if (c.isLetter() && c.toUpper() != c.toLower())
        glob += QString("[%1%2]").arg(c.toUpper()).arg(c.toLower());
      else
        glob += c;
    }
    out << glob;
  }
  if (out.isEmpty() || out.contains("*")) return "*";
  if (!extension.empty()) out.prepend("*." + FromText(extension).toLower());
  return out.join(' ');
}

// Keeps the first exception a callback threw while Qt ran the dialog.
class ThrownInDialog {
 public:
  template <class F>
  auto Run(QDialog& dialog, F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (...) {
      if (!error_) error_ = std::current_exception();
      dialog.done(QDialog::Rejected);
      return {};
    }
  }
  void Rethrow() {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::exception_ptr error_;
};

// Qt's file dialog whose OK asks the request's check first; a folder
// typed or chosen is entered as the dialog itself does.
class CheckedFileDialog : public QFileDialog {
 public:
  CheckedFileDialog(QWidget* parent, const FileDialogRequest& request, ThrownInDialog& thrown)
      : QFileDialog(parent), request_(request), thrown_(thrown) {}
  QStringList names, descriptions;

  // Qt answers the filter as listed or, with its patterns hidden, as shown.
  int FilterIndex() const {
    const QString chosen = selectedNameFilter();
    int i = static_cast<int>(names.indexOf(chosen));
    if (i < 0) i = static_cast<int>(descriptions.indexOf(chosen.trimmed()));
    return i < 0 ? 0 : i;
  }

  void accept() override {
    // A name without extension takes the chosen type's, whichever type
    // the dialog started on.
    const int chosen = FilterIndex();
    if (chosen < static_cast<int>(request_.filters.size()))
      setDefaultSuffix(FromText(request_.filters[static_cast<std::size_t>(chosen)].extension).toLower());
    const QStringList files = selectedFiles();
    if (request_.check && !(files.size() == 1 && QFileInfo(files[0]).isDir())) {
      std::vector<std::string> paths;
      for (const QString& f : files) paths.push_back(ToText(f));
      if (!thrown_.Run(*this, [&] { return request_.check(paths, FilterIndex()); })) return;
    }
    QFileDialog::accept();
  }

 private:
  const FileDialogRequest& request_;
  ThrownInDialog& thrown_;
};

// The family Qt shows for a face: the face itself when it is installed,
// else the family it maps to.
QString FamilyFor(const std::string& face) {
  const QString asked = FromText(face);
  if (QFontDatabase::hasFamily(asked)) return asked;
  return QString::fromStdString(FontFamilyForFace(face));
}

// The detail view's Size, Type and Date columns as wide as their headings
// and the entries shown (Qt sizes them once, before the folder is read, and
// restores widths saved by other runs), the names taking the rest.
void ShowWholeColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>("treeView");
  if (!view) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Room for the names beside the other columns.
  int others = 0;
  for (int c = 1; c < header->count(); ++c) others += header->sectionSizeHint(c);
  const int nameRoom = header->fontMetrics().averageCharWidth() * 30;
  dialog.resize(std::max(dialog.width(), dialog.width() - view->viewport()->width() + others + nameRoom),
                dialog.height());
}

// A dialog for one run, made on the heap: its owner may be deleted while it
// runs and take the dialog with it, and the run then counts as cancelled.
template <class Dialog>
class OneRun {
 public:
  explicit OneRun(Dialog* dialog) : dialog_(dialog) {}
  ~OneRun() { delete dialog_.data(); }
  OneRun(const OneRun&) = delete;
  OneRun& operator=(const OneRun&) = delete;
  Dialog* operator->() const { return dialog_.data(); }
  Dialog* get() const { return dialog_.data(); }
  // Accepted, and still there to be read.
  bool Accepted() { return dialog_->exec() == QDialog::Accepted && dialog_; }

 private:
  QPointer<Dialog> dialog_;
};

}  // namespace

FileDialogAnswer QtCommonDialogs::ChooseFile(const FileDialogRequest& request) {
  ThrownInDialog thrown;
  OneRun<CheckedFileDialog> dialog(new CheckedFileDialog(owner_(request.owner), request, thrown));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
  dialog->setWindowTitle(FromText(request.title));
  ShowWholeColumns(*dialog.get());
  dialog->setAcceptMode(request.kind == FileDialogRequest::kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(request.kind == FileDialogRequest::kSave         ? QFileDialog::AnyFile
                      : request.kind == FileDialogRequest::kOpenSeveral ? QFileDialog::ExistingFiles
                                                                        : QFileDialog::ExistingFile);
  for (const FileFilter& f : request.filters) {
    dialog->names << FromText(f.description) + " (" + Patterns(f.patterns, f.extension) + ")";
    dialog->descriptions << FromText(f.description).trimmed();
  }
  if (!dialog->names.isEmpty()) {
    dialog->setNameFilters(dialog->names);
    if (request.filterIndex >= 0 && request.filterIndex < dialog->names.size())
      dialog->selectNameFilter(dialog->names[request.filterIndex]);
  }
  dialog->setDefaultSuffix(FromText(request.defaultExtension).toLower());
  // Choosing another type brings that type's extension.
  CheckedFileDialog* d = dialog.get();
  QObject::connect(d, &QFileDialog::filterSelected, d, [d, &request](const QString&) {
    const int i = d->FilterIndex();
    if (i < static_cast<int>(request.filters.size()))
      d->setDefaultSuffix(FromText(request.filters[i].extension).toLower());
  });
  if (!request.folder.empty()) dialog->setDirectory(FromText(request.folder));
  if (!request.name.empty()) dialog->selectFile(FromText(request.name));
  // Files of other types are shown greyed, not hidden: a name typed for
  // one of them keeps Open enabled when the type is changed after the
  // warning on its extension (the OK check decides on it).
  if (request.kind != FileDialogRequest::kSave)
    if (auto* model = dialog->findChild<QFileSystemModel*>()) model->setNameFilterDisables(true);
  if (request.help) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), d);
    QObject::connect(f1, &QShortcut::activated, d, [&request, &thrown, d] {
      thrown.Run(*d, [&] {
        request.help();
        return true;
      });
    });
  }

  const bool chosen = dialog.Accepted();
  thrown.Rethrow();
  FileDialogAnswer answer;
  answer.filterIndex = !dialog.get() || dialog->names.isEmpty() ? request.filterIndex : dialog->FilterIndex();
  if (!chosen) return answer;
  answer.cancelled = false;
  for (const QString& f : dialog->selectedFiles()) answer.paths.push_back(ToText(f));
  return answer;
}

FolderDialogAnswer QtCommonDialogs::ChooseFolder(const FolderDialogRequest& request) {
  OneRun<QFileDialog> dialog(new QFileDialog(owner_(request.owner)));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setWindowTitle(FromText(request.title));
  ShowWholeColumns(*dialog.get());
  if (!request.folder.empty()) dialog->setDirectory(FromText(request.folder));
  FolderDialogAnswer answer;
  if (!dialog.Accepted() || dialog->selectedFiles().isEmpty()) return answer;
  answer.cancelled = false;
  answer.folder = ToText(dialog->selectedFiles().front());
  return answer;
}

FontDialogAnswer QtCommonDialogs::ChooseFont(const FontDialogRequest& request) {
  const QString family = FamilyFor(request.font.face);
  QFont initial(family);
  initial.setPointSizeF(request.font.points > 0 ? request.font.points : 10);
  initial.setWeight(static_cast<QFont::Weight>(std::clamp(request.font.weight, 100, 900)));
  initial.setItalic(request.font.italic);
  OneRun<QFontDialog> dialog(new QFontDialog(initial, owner_(request.owner)));
  dialog->setOption(QFontDialog::DontUseNativeDialog);
  if (request.fixedPitchOnly) dialog->setOption(QFontDialog::MonospacedFonts);
  FontDialogAnswer answer;
  if (!dialog.Accepted()) return answer;
  const QFont chosen = dialog->selectedFont();
  answer.cancelled = false;
  // A face that was only mapped keeps its own name while its family stays.
  answer.font.face = chosen.family() == family ? request.font.face : ToText(chosen.family());
  answer.font.points = chosen.pointSizeF();
  answer.font.weight = chosen.weight();
  answer.font.italic = chosen.italic();
  return answer;
}

PrintDialogAnswer QtCommonDialogs::ChoosePrinter(const PrintDialogRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  std::string unused;
  // A printer that has gone leaves the dialog on the default one.
  ApplyPrinterSettings(printer, request.settings, unused);
  OneRun<QPrintDialog> dialog(new QPrintDialog(&printer, owner_(request.owner)));
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                     QAbstractPrintDialog::PrintCollateCopies |
                                                     QAbstractPrintDialog::PrintShowPageSize;
  if (request.offerPageRange) options |= QAbstractPrintDialog::PrintPageRange;
  if (request.offerSelection) options |= QAbstractPrintDialog::PrintSelection;
  dialog->setOptions(options);
  if (request.offerPageRange) dialog->setMinMax(request.minPage, request.maxPage);
  PrintDialogAnswer answer;
  if (!dialog.Accepted()) return answer;
  answer.cancelled = false;
  answer.settings = ReadPrinterSettings(printer);
  if (!request.offerPageRange) answer.settings.fromPage = answer.settings.toPage = 0;
  if (!request.offerSelection) answer.settings.selectionOnly = false;
  return answer;
}

PageSetupAnswer QtCommonDialogs::PageSetup(const PageSetupRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  std::string unused;
  ApplyPrinterSettings(printer, request.settings, unused);
  OneRun<QPageSetupDialog> dialog(new QPageSetupDialog(&printer, owner_(request.owner)));
  PageSetupAnswer answer;
  if (!dialog.Accepted()) return answer;
  answer.cancelled = false;
  answer.page = ReadPageSettings(printer);
  return answer;
}

}  // namespace platform
