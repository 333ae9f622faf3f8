.pragma library
// Addresses of the product's web pages, Russian or English by the interface language.

var site = "https://stompvault.org"

function isRussian(translatorName) { return translatorName === "ru_RU" }

function downloadPage(translatorName) {
    return site + (isRussian(translatorName) ? "/ru/download" : "/en/download")
}

function donationPage(translatorName) {
    return site + (isRussian(translatorName) ? "/ru/donate" : "/en/donate")
}
