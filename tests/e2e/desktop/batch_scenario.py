"""A batch over an imported workbook, paced by the five seconds and 恢复:
the phone sees every number once, in table order, more than four seconds
apart (whole seconds of the clock), and the grid marks each row ">>>"."""

import os
import subprocess
import sys
import tempfile
import time

from quorvel_desktop import Phone, check, run, wait_for, xdotool

ROWS = [
    ("张三", "13800000001"),
    ("李四", "13800000002"),
    ("王五", "013800000003"),
    ("赵六", "13800000004"),
]

MAKE_WORKBOOK = r"""
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for name, number in zip(sys.argv[2::2], sys.argv[3::2]):
    ws.append([name, number])
wb.save(sys.argv[1])
"""


def import_workbook(console, path):
    console.press("导入表格")
    # The file dialog opens with the file name box focused; keys typed
    # before it has the X focus would go to the main window.
    console.wait_file_name_box_focused()
    xdotool("type", "--delay", "20", path)
    xdotool("key", "Return")
    box = console.wait_dialog("信息：", timeout=20)
    check("加载完成!" in box[1], "the import reports its completion: %r" % (box[1],))
    console.close_dialog(box)


def scenario(console):
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "customers.xlsx")
    args = [a for row in ROWS for a in row]
    subprocess.run(["/usr/bin/python3", "-c", MAKE_WORKBOOK, path] + args, check=True)

    import_workbook(console, path)
    wait_for("the imported rows", lambda: console.grid_rows() == len(ROWS))
    for i, (name, number) in enumerate(ROWS, start=1):
        check(console.grid_cell(i, 0) == name and console.grid_cell(i, 1) == number,
              "row %d imported as text: %r %r" % (i, console.grid_cell(i, 0), console.grid_cell(i, 1)))

    phone = Phone("--ring", "0", "--call", "30", "--speed", "100")
    console.wait_text("客户进入", "手机已连接！连接数：1个")
    console.press("列表")
    wait_for("批量 ticked", lambda: console.checked("列表"))
    console.press("批量_拨号")

    arrivals = []
    def all_dialled():
        got = phone.events("收到号码")
        while len(arrivals) < len(got):
            arrivals.append(time.monotonic())
        return len(got) >= len(ROWS)
    wait_for("every row dialled", all_dialled, timeout=60, interval=0.05)
    numbers = [detail for _, detail in phone.events("收到号码")]
    check(numbers == [n for _, n in ROWS], "each number once, in table order: %r" % numbers)
    gaps = [b - a for a, b in zip(arrivals, arrivals[1:])]
    check(all(g > 4.0 for g in gaps), "dials paced by the safety interval: %r" % gaps)
    for i in range(1, len(ROWS) + 1):
        wait_for("row %d marked >>>" % i, lambda i=i: console.grid_cell(i, 3) == ">>>")

    console.press("快捷键2")
    wait_for("the outcome in row 1", lambda: console.grid_cell(1, 2) == "占线")
    check(console.grid_cell(2, 2) == "", "only the first empty follow-up is written")
    phone.stop()


sys.exit(run(scenario))
