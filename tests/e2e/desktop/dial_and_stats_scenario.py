"""A single dial through the clipboard and Ctrl+F11 from another window, an
outcome button, and a statistics run from the phone ending in its box."""

import datetime
import sys

from quorvel_desktop import Phone, check, other_window, run, set_clipboard, wait_for, xdotool


def scenario(console):
    phone = Phone("--ring", "0.2", "--call", "95", "--speed", "1000")
    console.wait_text("客户进入", "手机已连接！连接数：1个")

    with other_window():
        set_clipboard("13800138000")
        xdotool("key", "ctrl+F11")
        received = phone.wait_line("收到号码")
        check(received[0][1] == "13800138000", "the phone got exactly the copied number: %r" % received)
        console.wait_text("编辑框1", "13800138000")

        # Within five seconds a second dial is refused, and the label counts down.
        set_clipboard("13900139000")
        xdotool("key", "ctrl+F11")
        wait_for("the safety label counting down", lambda: console.text("安全计时").startswith("等待"))
        # The hot key puts the clipboard's number in the box before it asks
        # whether it may dial: the box shows the press was handled.
        console.wait_text("编辑框1", "13900139000")
        console.wait_text("安全计时", "安全", timeout=8)
        # Seconds after the refused press: a dial it had sent would be here.
        check(len(phone.events("收到号码")) == 1, "no second dial inside five seconds")

    console.press("拨号")
    second = phone.wait_line("收到号码", count=2)
    check(second[1][1] == "13900139000", "the button dials the clipboard's number: %r" % second)

    # Two calls of 95 s logged by the phone; its statistics run.
    phone.wait_line("通话记录", count=2)
    phone.command("stats")
    today = datetime.date.today()
    title = "%d年%d月%d日通话数统计：" % (today.year, today.month, today.day)
    box = console.wait_dialog(title)
    text = "\n".join(box[1])
    for line in ("总拨出电话：2", "未接通数：0", "大于90秒数：2", "大于120秒数：0"):
        check(line in text, "the box shows %s: %r" % (line, text))
    console.close_dialog(box)
    wait_for("the box to close", lambda: not console.dialogs())
    phone.stop()


sys.exit(run(scenario))
