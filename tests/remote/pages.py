"""Phone pages in headless Chromium, driven by Selenium, for the end-to-end tests.

Reads one command a line on stdin and answers each with one line, "ok" or "fail: why":
  open NAME URL              a new browser at a phone's size, on the page
  status NAME TEXT           waits until #status reads TEXT
  scores NAME S1 S2 ...      waits until the shown teams' scores are these, in slot order
  names NAME N1 N2 ...       the same for the names
  nobuttons NAME             no button.minus, button.plus or #undo on the page
  buttons NAME               every team row has its two buttons and the page #undo
  login NAME PIN             types the PIN into #pin and presses #login
  press NAME SLOT + | -      presses that team row's button
  undo NAME                  presses #undo
  choose NAME ID TEXT        picks the option TEXT of the select #ID
  chosen NAME ID TEXT        waits until the select #ID shows TEXT
  reload NAME                loads the page again
  shot NAME PATH             saves a screenshot of the page
  close NAME                 ends that browser
"""
import os
import shutil
import sys
import tempfile
import re
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

WAIT_SECONDS = 15
browsers = {}
folders = []


def chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on the PATH")


def open_page(name, url):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium()
    folder = tempfile.mkdtemp(prefix="pages-")
    folders.append(folder)
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=390,844", "--lang=zh-CN", f"--user-data-dir={folder}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.get(url)
    browsers[name] = driver


def wait_for(what, condition):
    end = time.monotonic() + WAIT_SECONDS
    last = None
    while time.monotonic() < end:
        try:
            last = condition()
            if last is True:
                return
        except Exception as error:  # an element replaced while read
            last = error
        time.sleep(0.02)
    raise AssertionError(f"{what}: last seen {last!r}")


def texts(driver, selector):
    return [e.text for e in driver.find_elements(By.CSS_SELECTOR, selector)]


def expect_texts(driver, selector, wanted):
    def check():
        seen = texts(driver, selector)
        return True if seen == wanted else seen
    wait_for(f"{selector} to be {wanted}", check)


def run(words):
    command, name, rest = words[0], words[1], words[2:]
    if command == "open":
        open_page(name, rest[0])
        return
    driver = browsers[name]
    if command == "status":
        wanted = " ".join(rest)
        def check():
            seen = driver.find_element(By.ID, "status").text
            return True if seen == wanted else seen
        wait_for(f"#status to read {wanted}", check)
    elif command == "scores":
        expect_texts(driver, "#teams .team .score", rest)
    elif command == "names":
        expect_texts(driver, "#teams .team .name", rest)
    elif command == "nobuttons":
        found = driver.find_elements(By.CSS_SELECTOR, "button.minus, button.plus, #undo, #timer-start, #timer-reset, #ranking")
        if found:
            raise AssertionError(f"{len(found)} buttons before the PIN")
    elif command == "buttons":
        def check():
            rows = driver.find_elements(By.CSS_SELECTOR, "#teams .team")
            complete = all(r.find_elements(By.CSS_SELECTOR, "button.minus") and
                           r.find_elements(By.CSS_SELECTOR, "button.plus") for r in rows)
            return True if rows and complete and driver.find_elements(By.ID, "undo") else "no buttons yet"
        wait_for("the buttons", check)
    elif command == "login":
        field = driver.find_element(By.ID, "pin")
        field.clear()
        field.send_keys(rest[0])
        driver.find_element(By.ID, "login").click()
    elif command == "press":
        kind = "plus" if rest[1] == "+" else "minus"
        driver.find_element(By.CSS_SELECTOR, f"#team-{rest[0]} button.{kind}").click()
    elif command == "undo":
        driver.find_element(By.ID, "undo").click()
    elif command == "click":
        driver.find_element(By.ID, rest[0]).click()
    elif command == "choose":  # ID TEXT: picks that option of a select
        Select(driver.find_element(By.ID, rest[0])).select_by_visible_text(rest[1])
    elif command == "chosen":  # ID TEXT: the select shows that option
        def check():
            seen = Select(driver.find_element(By.ID, rest[0])).first_selected_option.text
            return True if seen == rest[1] else seen
        wait_for(f"#{rest[0]} to show {rest[1]}", check)
    elif command == "reload":
        driver.refresh()
    elif command == "matches":  # ID PATTERN: shown, its text matching
        pattern = re.compile(rest[1])
        def check():
            e = driver.find_element(By.ID, rest[0])
            return True if e.is_displayed() and pattern.fullmatch(e.text) else (e.is_displayed(), e.text)
        wait_for(f"#{rest[0]} to match {rest[1]}", check)
    elif command == "hidden":
        def check():
            return True if not driver.find_element(By.ID, rest[0]).is_displayed() else "shown"
        wait_for(f"#{rest[0]} to be hidden", check)
    elif command == "class":  # ID CLASS (or "-" for none)
        wanted = "" if rest[1] == "-" else rest[1]
        def check():
            seen = driver.find_element(By.ID, rest[0]).get_attribute("class") or ""
            return True if seen == wanted else seen
        wait_for(f"#{rest[0]} to have class {wanted!r}", check)
    elif command == "shot":
        driver.execute_script("window.scrollTo(0, 0)")
        driver.save_screenshot(rest[0])
    elif command == "close":
        browsers.pop(name).quit()
    else:
        raise ValueError(f"unknown command {command}")


def main():
    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            try:
                run(words)
                print("ok", flush=True)
            except Exception as error:
                print(f"fail: {' '.join(words)}: {str(error).splitlines()[0] if str(error) else type(error).__name__}",
                      flush=True)
    finally:
        for driver in browsers.values():
            try:
                driver.quit()
            except Exception:
                pass
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
