#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QWindow>

#include "app/form_style.h"
#include "app/link_label.h"
#include "app/match_mark.h"
#include "app/open_dialog.h"
#include "app/option_dialog.h"
#include "app/readable_colour.h"
#include "build_info.h"

namespace {

const QString WebSite = QStringLiteral(VERITOND_WEB_SITE);
const QString BugReportAddress = QStringLiteral(VERITOND_BUG_REPORT_ADDRESS);

// The colour a label's text is painted in.
void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(label->foregroundRole(), colour);
  label->setPalette(palette);
}

QStringList LocalFileNames(const QMimeData& data) {
  QStringList names;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) names.append(url.toLocalFile());
  }
  return names;
}

// The window only reads the files, so it takes a drag of local files as a
// copy whatever the source proposes: a source told "moved" may delete its
// file. A source that does not allow copying is refused.
bool TakeAsCopy(QDropEvent& event) {
  if (!event.possibleActions().testFlag(Qt::CopyAction) ||
      LocalFileNames(*event.mimeData()).isEmpty()) {
    event.ignore();
    return false;
  }
  event.setDropAction(Qt::CopyAction);
  event.accept();
  return true;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  InitArtwork();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Veritond"));
  setWindowIcon(QIcon(QStringLiteral(":/veritond/icon128.png")));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  ApplyFormLook(*this, QSize(489, 325));
  if (const QScreen* desktop = screen()) {
    move(desktop->availableGeometry().center() - rect().center());
  }

  CreateControls();
  CreatePopupMenu1();
  CreateChecksumCheck();
  SetTabOrder();
  qRegisterMetaType<JobStep>();
  connect(this, &TForm1::StepHandedOver, this, &TForm1::RunStep, Qt::QueuedConnection);
  Form2 = new TForm2(HashResults, this);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  Image1 = Place(new QLabel(this), "Image1", {8, 253, 64, 64});
  Image1->setPixmap(QPixmap(QStringLiteral(":/veritond/logo64.png")));

  Label1 =
      Place(new QLabel(QStringLiteral("V" VERITOND_VERSION " build " VERITOND_BUILD_NUMBER), this),
            "Label1", {297, 254, 86, 13});
  Label2 = Place(new QLabel(QStringLiteral("单个文件最大支持64TB，本窗口支持单个文件拖放"), this),
                 "Label2", {120, 212, 264, 13});
  Label3 = Place(new QLabel(QStringLiteral("Veritond"), this), "Label3", {86, 263, 115, 29});
  QFont productFont = FormFont(24);
  productFont.setItalic(true);
  Label3->setFont(productFont);
  Label4 = Place(new QLabel(QStringLiteral("单击鼠标右键弹出菜单"), this), "Label4",
                 {361, 149, 120, 13});
  Label5 = Place(new QLabel(QStringLiteral("版      本"), this), "Label5", {230, 256, 42, 13});
  Label6 = Place(new QLabel(QStringLiteral("Bug报告"), this), "Label6", {230, 275, 42, 13});
  Label7 = Place(new QLabel(QStringLiteral("网      站"), this), "Label7", {230, 294, 42, 13});

  ProgressBar1 = Place(new QProgressBar(this), "ProgressBar1", {8, 168, 473, 25});
  ProgressBar1->setToolTip(QStringLiteral("Hash进度"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setValue(0);

  BtnSelect =
      Place(new QPushButton(GlyphIcon(QStringLiteral("select")), QStringLiteral("选择文件"), this),
            "BtnSelect", {8, 207, 83, 25});
  BtnSelect->setToolTip(QStringLiteral("请选择要计算的文件"));
  // Enter on a focused button presses that button; anywhere else it reaches
  // keyPressEvent, which presses BtnSelect.
  BtnSelect->setAutoDefault(true);
  BtnSelect->setDefault(true);
  connect(BtnSelect, &QPushButton::clicked, this, &TForm1::BtnSelectClick);

  ListView1 = Place(
      NewReportList(this, {QStringLiteral("算法"), QStringLiteral("哈希值")}, ListRows::Compact),
      "ListView1", {8, 8, 473, 137});
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView1->viewport()->installEventFilter(this);
  ShowMatchMarks(*ListView1);

  LinkLabel1 = Place(new LinkLabel(WebSite, WebSite, this), "LinkLabel1", {297, 296, 110, 17});
  LinkLabel1->setToolTip(QStringLiteral("我们的网站"));
  LinkLabel1->setCursor(Qt::PointingHandCursor);
  connect(LinkLabel1, &QLabel::linkActivated, this, &TForm1::LinkLabel1Click);

  BtnQuit = Place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("退出"), this),
                  "BtnQuit", {406, 207, 75, 25});
  BtnQuit->setAutoDefault(true);
  connect(BtnQuit, &QPushButton::clicked, this, &TForm1::BtnQuitClick);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, BtnQuit, &QPushButton::click);

  LinkLabel2 =
      Place(new LinkLabel(QStringLiteral("mailto:") + BugReportAddress, BugReportAddress, this),
            "LinkLabel2", {297, 273, 87, 17});
  LinkLabel2->setToolTip(QStringLiteral("Bug报告"));
  connect(LinkLabel2, &QLabel::linkActivated, this, &TForm1::LinkLabel2Click);

  CheckBox1 =
      Place(new QCheckBox(QStringLiteral("窗口总在最前面"), this), "CheckBox1", {279, 231, 97, 17});
  CheckBox1->setLayoutDirection(Qt::RightToLeft);  // text left of the box
  CheckBox1->setToolTip(QStringLiteral("可以把窗口置于最前面"));
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);

  FileLabel = Place(new QLabel(this), "FileLabel", {8, 149, 345, 13});
  FileLabel->setTextFormat(Qt::PlainText);

  // Labels and links size themselves to their texts, from their top left
  // corners; only the product name has a fixed size.
  PickTextColours();
  for (QLabel* label : {Label1, Label2, Label4, Label5, Label6, Label7,
                        static_cast<QLabel*>(LinkLabel1), static_cast<QLabel*>(LinkLabel2)}) {
    label->adjustSize();
  }

  OpenDialog1 = NewOpenDialog(this);
}

void TForm1::SetTabOrder() {
  QWidget* const order[] = {ProgressBar1, BtnSelect,  ListView1, LinkLabel1,
                            BtnQuit,      LinkLabel2, CheckBox1};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  BtnSelect->setFocus();
}

void TForm1::FormCreate() {
  setAcceptDrops(true);
  ResetResultList();
}

void TForm1::BtnSelectClick() {
  if (CurrentJob) return;
  const QString fileName = AskFileName(*OpenDialog1);
  if (!fileName.isEmpty()) ChooseFile(fileName);
}

void TForm1::ChooseFile(const QString& fileName) {
  HashResults.FileName = QFile::encodeName(fileName).toStdString();
  StartHashJob();
}

void TForm1::BtnQuitClick() {
  if (CurrentJob) {
    KeepRunning = false;
    return;
  }
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(this, canClose);
  event->setAccepted(canClose);
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose) {
  // A job needs this window until its last step; closing only stops it.
  if (CurrentJob) {
    KeepRunning = false;
    CanClose = false;
    return;
  }
  CanClose = true;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    BtnSelect->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
  // The first change comes from the form's look, before there are controls.
  if (event->type() == QEvent::PaletteChange && Label2 != nullptr) PickTextColours();
  QWidget::changeEvent(event);
}

// Label2 and Label4 keep their black and blue, and the links the palette's
// link colour, where these can be read on the window's background; on a
// dark one they take the palette's own colours for links or text.
void TForm1::PickTextColours() {
  const QPalette& colours = palette();
  const QColor background = colours.color(backgroundRole());
  const QColor text = colours.color(foregroundRole());
  const QColor link = colours.color(QPalette::Link);
  SetTextColour(Label2, ReadableColour(background, {Qt::black, text}));
  SetTextColour(Label4, ReadableColour(background, {Qt::blue, link, text}));
  for (LinkLabel* label : {LinkLabel1, LinkLabel2}) {
    label->SetLinkColour(ReadableColour(background, {link, text}));
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { TakeAsCopy(*event); }

void TForm1::dragMoveEvent(QDragMoveEvent* event) { TakeAsCopy(*event); }

void TForm1::dropEvent(QDropEvent* event) {
  if (!TakeAsCopy(*event)) return;
  const QStringList names = LocalFileNames(*event->mimeData());
  // Refused with a message, so the source must not take the files as handed
  // over; the drag itself is taken for the drop to reach here.
  if (names.size() > 1) event->ignore();
  WMDropFiles(names);
}

void TForm1::WMDropFiles(const QStringList& fileNames) { OpenFiles(fileNames); }

void TForm1::OpenFiles(const QStringList& fileNames) {
  if (CurrentJob || fileNames.isEmpty()) return;
  if (fileNames.size() > 1) {
    // Queued: a modal box inside the drop would hold the dragging program.
    QMetaObject::invokeMethod(
        this, [this] { ShowErrorBox(this, QStringLiteral("本窗口只支持单个文件拖放")); },
        Qt::QueuedConnection);
    return;
  }
  // A name from the command line may be relative to where the program
  // started; it is kept as given after that, as the shell would take it.
  ChooseFile(QDir().absoluteFilePath(fileNames.first()));
}

void TForm1::CheckBox1Click() {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, CheckBox1->isChecked());
  // Changed on the native window in place: setWindowFlags would re-create
  // and hide it.
  overrideWindowFlags(flags);
  if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void TForm1::LinkLabel1Click() { QDesktopServices::openUrl(QUrl(WebSite)); }

void TForm1::LinkLabel2Click() {
  QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + BugReportAddress));
}
