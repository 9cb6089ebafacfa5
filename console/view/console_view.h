#pragma once

#include <QDate>
#include <QString>

namespace quorvel {

// A text colour as 0xRRGGBB.
using Rgb = quint32;
constexpr Rgb rgb(int red, int green, int blue)
{
    return Rgb(red) << 16 | Rgb(green) << 8 | Rgb(blue);
}

// Controls of the main window as the console's behaviour reaches them; the
// comments give each one's object name.
enum class LabelId {
    LocalAddress, // 标签1
    Safety,       // 安全计时
    Connection,   // 客户进入
};
enum class EditId {
    Number,   // 编辑框1
    RowCount, // 编辑框2
};
enum class CheckBoxId {
    Topmost,   // 置顶取消
    BatchMode, // 列表
};
enum class ButtonId {
    Dial,      // 拨号
    Generate,  // 按钮1
    Pause,     // 暂停_
    BatchDial, // 批量_拨号
    Import,    // 导入表格
    Export,    // 导出
    Outcome1,  // 快捷键1 ... 快捷键9 follow in order
    Outcome2,
    Outcome3,
    Outcome4,
    Outcome5,
    Outcome6,
    Outcome7,
    Outcome8,
    Outcome9,
};

inline ButtonId outcomeButton(int number) // 1..9
{
    return ButtonId(int(ButtonId::Outcome1) + number - 1);
}

// The one interface through which the core reads and writes the window. The
// GUI implements it on the real widgets; core tests fake it. Sizes are the
// window's outer size, frame and caption included.
class ConsoleView {
public:
    virtual ~ConsoleView() = default;

    virtual void labelSetCaption(LabelId label, const QString& text) = 0;
    virtual void labelSetTextColour(LabelId label, Rgb rgb) = 0;

    virtual void editSetText(EditId edit, const QString& text) = 0;
    virtual QString editGetText(EditId edit) const = 0;

    virtual bool checkBoxIsChecked(CheckBoxId box) const = 0;

    virtual QString buttonGetCaption(ButtonId button) const = 0;
    virtual void buttonSetEnabled(ButtonId button, bool enabled) = 0;

    virtual QDate datePickerGetDate() const = 0;

    virtual void windowSetHeight(int pixels) = 0;
    virtual void windowSetWidth(int pixels) = 0;
    virtual void windowSetTopmost(bool topmost) = 0;

    virtual void gridSetColumnWidth(int column, int pixels) = 0;
    virtual void gridSetWidth(int pixels) = 0;
    // Makes the data row `row` (grid numbering, header = 0) the current,
    // selected row and scrolls it into view.
    virtual void gridSelectRow(int row) = 0;
};

} // namespace quorvel
