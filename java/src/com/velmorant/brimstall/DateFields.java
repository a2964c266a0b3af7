package com.velmorant.brimstall;

import java.time.LocalDate;
import java.time.Month;
import java.time.Year;
import java.time.YearMonth;
import java.time.format.TextStyle;
import java.util.Arrays;
import java.util.Locale;
import java.util.stream.IntStream;
import javax.swing.DefaultComboBoxModel;
import javax.swing.JComboBox;
import javax.swing.JPanel;

/** Three lists for a day, a month and a year, which only ever offer a date that exists. */
final class DateFields {
    private static final int FIRST_YEAR = 1900;
    private static final int PRESET_YEAR = 2000;

    private final JComboBox<Integer> day = new JComboBox<>();
    private final JComboBox<String> month = new JComboBox<>(Arrays.stream(Month.values())
            .map(each -> each.getDisplayName(TextStyle.FULL, Locale.ENGLISH)).toArray(String[]::new));
    private final JComboBox<Integer> year = new JComboBox<>(numbers(FIRST_YEAR, Year.now().getValue()));

    DateFields() {
        year.setSelectedItem(PRESET_YEAR);
        offerDays();
        month.addActionListener(event -> offerDays());
        year.addActionListener(event -> offerDays());
    }

    JPanel panel() {
        JPanel panel = new JPanel();
        panel.setOpaque(false);
        panel.add(day);
        panel.add(month);
        panel.add(year);
        return panel;
    }

    LocalDate date() {
        return chosenMonth().atDay(day.getSelectedIndex() + 1);
    }

    private YearMonth chosenMonth() {
        return YearMonth.of(FIRST_YEAR + year.getSelectedIndex(), month.getSelectedIndex() + 1);
    }

    private void offerDays() {
        int days = chosenMonth().lengthOfMonth();
        int kept = Math.min(Math.max(day.getSelectedIndex(), 0), days - 1);
        day.setModel(new DefaultComboBoxModel<>(numbers(1, days)));
        day.setSelectedIndex(kept);
    }

    private static Integer[] numbers(int first, int last) {
        return IntStream.rangeClosed(first, last).boxed().toArray(Integer[]::new);
    }
}
