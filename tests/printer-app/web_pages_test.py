#!/usr/bin/python3
"""The printer application's own pages in a real browser (headless Chromium over WebDriver), one
application instance and one browser session for every case:
- Defaults: the three panes in order; picking Transparency disables Staple with its cause (the
  application's answer); Save changes media-type-default, read back over IPP;
- Accessories: without a finisher no staple finishing is advertised; with one, they are;
- Presets: one made from the defaults is published in job-presets-supported, renamed, deleted;
- a form posted without PAPPL's CSRF token is refused and changes nothing;
- the German page has no English left (but the words both languages share);
- a default type set on PAPPL's own Media page reaches media-type-default, read over IPP.
Usage: web_pages_test.py APP_URL PRINTER WORK_DIR; WQ_SCREENSHOT_DIR=DIR also saves a picture of
each page there."""
import os
import re
import subprocess
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

BASE, PRINTER, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
PRINTER_URI = BASE.replace("http://", "ipp://") + "/ipp/print/" + PRINTER
SHOTS = os.environ.get("WQ_SCREENSHOT_DIR")
# Texts German shares with English on the Defaults page: names, units, the same word.
SHARED = {"Finisher", "Tandem", "Tandem-Druck", "Z-Falz", "600 dpi", "1200 dpi", "Standard"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def ipp_attributes(names):
    test = os.path.join(WORK, "attrs.test")
    with open(test, "w") as out:
        out.write("{\n OPERATION Get-Printer-Attributes\n GROUP operation-attributes-tag\n"
                  " ATTR charset attributes-charset utf-8\n"
                  " ATTR naturalLanguage attributes-natural-language en\n"
                  " ATTR uri printer-uri $uri\n"
                  " ATTR keyword requested-attributes " + ",".join(names) + "\n"
                  " STATUS successful-ok\n}\n")
    text = subprocess.run(["ipptool", "-tv", PRINTER_URI, test], capture_output=True,
                          text=True, timeout=60).stdout
    values = {}
    for line in text.splitlines():
        match = re.match(r"\s+([a-z0-9-]+) \([^)]*\) = (.*)$", line)
        if match and match.group(1) in names:
            values[match.group(1)] = match.group(2)
    return values


def shot(driver, name):
    if SHOTS:
        driver.save_screenshot(os.path.join(SHOTS, name + ".png"))


def page(driver, name):
    driver.get(BASE + "/" + PRINTER + "/wqseries-" + name)


def wait_idle(driver):
    WebDriverWait(driver, 30).until(
        lambda d: d.execute_script("return !document.querySelector('form[data-busy]')"))


def submit(driver, button):
    """Clicks a form's submit button and waits for the page that answers it, with its message.
    The page before may carry a message of its own (a preset renamed after one was made), and
    the click may return before the browser has left it."""
    before = driver.find_element(By.TAG_NAME, "html")
    button.click()
    WebDriverWait(driver, 30).until(expected_conditions.staleness_of(before))
    WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.ID, "wq-message"))


def message(driver):
    return driver.find_element(By.ID, "wq-message").text


def start_browser():
    options = webdriver.ChromeOptions()
    # The browser itself: /usr/bin/chromium-headless-shell is a script that runs it as a child,
    # which chromedriver's quit leaves running.
    options.binary_location = "/usr/lib/chromium/chromium-headless-shell"
    for arg in ("--headless", "--no-sandbox", "--window-size=1000,1500"):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(60)
    return driver


def set_language(driver, language):
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setExtraHTTPHeaders",
                           {"headers": {"Accept-Language": language}})


def defaults_cases(driver):
    page(driver, "defaults")
    panes = [h.text for h in driver.find_elements(By.CSS_SELECTOR, "#wq-defaults h2")]
    check(panes == ["Setup", "Finishing", "Image Layout"], "the panes in order: %s" % panes)
    staple = driver.find_element(By.ID, "ZRStapleLocation")
    check(staple.is_enabled(), "Staple is enabled on plain paper")
    # An installed option posted with the defaults is not the Defaults page's to change.
    answer = driver.execute_async_script("""
      const done = arguments[arguments.length - 1];
      const form = document.getElementById('wq-defaults').closest('form');
      const body = new URLSearchParams();
      body.append('session', form.querySelector('[name=session]').value);
      body.append('OptFinisher', 'None');
      body.append('ZRStapleLocation', 'TopLeft');
      fetch(document.getElementById('wq-defaults').dataset.answer,
            {method: 'POST', body: body.toString(),
             headers: {'Content-Type': 'application/x-www-form-urlencoded'}})
        .then(r => r.json()).then(done, e => done(String(e)));""")
    check(isinstance(answer, dict) and
          answer["controls"]["ZRStapleLocation"]["value"] == "TopLeft" and
          not answer["refused"], "installed options are not picked on Defaults: %r" % answer)
    Select(driver.find_element(By.ID, "MediaType")).select_by_value("Transparency")
    WebDriverWait(driver, 30).until(
        lambda d: not d.find_element(By.ID, "ZRStapleLocation").is_enabled())
    wait_idle(driver)
    cause = driver.find_element(By.ID, "cause-ZRStapleLocation").text
    check("Media Type: Transparency (Setup)" in cause, "Staple's cause: %r" % cause)
    check(driver.find_element(By.ID, "ZRStapleLocation").get_attribute("title") == cause,
          "Staple's tooltip says its cause")
    shot(driver, "defaults")
    submit(driver, driver.find_element(By.ID, "wq-save"))
    check(message(driver) == "Saved.", "Save: %r" % message(driver))
    values = ipp_attributes(["media-type-default", "media-col-default"])
    check(values.get("media-type-default") == "transparency",
          "media-type-default after Save: %s" % values)
    check("media-type=transparency" in values.get("media-col-default", ""),
          "media-col-default after Save: %s" % values)
    check(Select(driver.find_element(By.ID, "MediaType")).first_selected_option
          .get_attribute("value") == "Transparency", "the page shows the saved default")


def accessories_cases(driver):
    def finisher(choice):
        page(driver, "accessories")
        Select(driver.find_element(By.ID, "OptFinisher")).select_by_value(choice)
        submit(driver, driver.find_element(By.ID, "wq-save"))
        check(message(driver) == "Saved.", "Accessories saved: %r" % message(driver))
        return ipp_attributes(["finishings-supported", "finishings-col-database"])

    without = finisher("None")
    check("staple" not in without.get("finishings-supported", "x staple"),
          "no finisher, no staple: %s" % without)
    check("staple-top-left" not in without.get("finishings-col-database", "staple-top-left"),
          "no finisher, no staple template: %s" % without)
    with_finisher = finisher("Staple")
    check("staple" in with_finisher.get("finishings-supported", ""),
          "a staple finisher, staples: %s" % with_finisher)
    check("staple-top-left" in with_finisher.get("finishings-col-database", ""),
          "a staple finisher, staple templates: %s" % with_finisher)
    shot(driver, "accessories")


def presets_cases(driver):
    page(driver, "presets")
    driver.find_element(By.ID, "wq-new-name").send_keys("Slides")
    submit(driver, driver.find_element(By.ID, "wq-create"))
    check(message(driver) == "Saved.", "preset made: %r" % message(driver))
    presets = ipp_attributes(["job-presets-supported"]).get("job-presets-supported", "")
    check("preset-name=Slides" in presets and "media-type=transparency" in presets,
          "the preset is published with the defaults: %r" % presets)
    row = driver.find_element(By.CSS_SELECTOR, 'tr[data-preset="Slides"]')
    check("Media Type: Transparency" in row.text, "the preset's choices shown: %r" % row.text)
    row.find_element(By.NAME, "new-name").send_keys("Overheads")
    submit(driver, row.find_element(By.CSS_SELECTOR, 'input[type=submit]'))
    presets = ipp_attributes(["job-presets-supported"]).get("job-presets-supported", "")
    check("preset-name=Overheads" in presets and "Slides" not in presets,
          "the preset renamed: %r" % presets)
    shot(driver, "presets")
    row = driver.find_element(By.CSS_SELECTOR, 'tr[data-preset="Overheads"]')
    submit(driver, row.find_elements(By.CSS_SELECTOR, 'input[type=submit]')[1])
    presets = ipp_attributes(["job-presets-supported"]).get("job-presets-supported", "")
    check("Overheads" not in presets, "the preset deleted: %r" % presets)


def tokenless_cases():
    for name, fields in (("defaults", {"MediaType": "Plain"}),
                         ("accessories", {"OptFinisher": "None"}),
                         ("presets", {"action": "create", "name": "Forged"})):
        body = urllib.parse.urlencode(fields).encode()
        request = urllib.request.Request(BASE + "/" + PRINTER + "/wqseries-" + name, data=body)
        try:
            status = urllib.request.urlopen(request, timeout=60).status
        except urllib.error.HTTPError as error:
            status = error.code
        check(status == 400, "%s posted without the token: HTTP %s" % (name, status))
    values = ipp_attributes(["media-type-default", "finishings-supported",
                             "job-presets-supported"])
    check(values.get("media-type-default") == "transparency", "no change: %s" % values)
    check("staple" in values.get("finishings-supported", ""), "no change: %s" % values)
    check("Forged" not in values.get("job-presets-supported", ""), "no change: %s" % values)


def pappl_media_cases(driver):
    """A default changed on PAPPL's own Media page (the default source's ready media) reaches
    media-type-default too, not only media-col-default."""
    driver.get(BASE + "/" + PRINTER + "/media")
    Select(driver.find_element(By.NAME, "ready0-type")).select_by_value("labels")
    driver.find_element(By.CSS_SELECTOR, "form input[type=submit]").click()
    # Asked until the new default is published, or a minute: a loaded machine is slow.
    values = {}
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        values = ipp_attributes(["media-type-default", "media-col-default"])
        if values.get("media-type-default") == "labels":
            break
        time.sleep(0.2)
    check("media-type=labels" in values.get("media-col-default", ""),
          "PAPPL's Media page set the default type: %s" % values)
    check(values.get("media-type-default") == "labels",
          "media-type-default follows PAPPL's Media page: %s" % values)


def page_texts(driver):
    """The texts of the page's own part: labels, choices, headings, buttons, causes."""
    return driver.execute_script("""
      const root = document.getElementById('wq-defaults').closest('form').parentElement;
      const out = [];
      for (const el of root.querySelectorAll('h2, label, option, p, span.wq-cause')) {
        const t = el.textContent.trim(); if (t) out.push(t);
      }
      for (const el of root.querySelectorAll('input[type=submit]')) out.push(el.value);
      for (const el of root.querySelectorAll('[title]')) if (el.title) out.push(el.title);
      return out;""")


def german_cases(driver):
    page(driver, "defaults")
    english = page_texts(driver)
    set_language(driver, "de-DE,de;q=0.9")
    page(driver, "defaults")
    german = page_texts(driver)
    check(driver.find_element(By.CSS_SELECTOR, "#wq-defaults h2").text == "Einrichtung",
          "the German page's first pane: %r" % driver.find_element(
              By.CSS_SELECTOR, "#wq-defaults h2").text)
    left = sorted({t for t in german if t in english and t not in SHARED})
    check(not left, "English left on the German page: %s" % left)
    shot(driver, "defaults-de")
    set_language(driver, "en")


def main():
    driver = start_browser()
    try:
        for case in (defaults_cases, accessories_cases, presets_cases):
            case(driver)
        tokenless_cases()
        german_cases(driver)
        pappl_media_cases(driver)
    finally:
        driver.quit()
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all web page cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
