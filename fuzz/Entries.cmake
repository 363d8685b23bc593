# Every fuzz entry (fuzz/<name>.cpp), its seed corpus, the libraries it links and the
# libFuzzer options it runs with beyond bench/fuzz's, given to morvak_fuzz_entry as defined
# by the including CMakeLists.txt. The print job tries inputs up to 64 KiB from the start,
# not only as long as its largest seed.
morvak_fuzz_entry(dataset_packet_fuzz CORPUS tests/platform/dataset/fixtures/corpus LIBS platform_dataset)
morvak_fuzz_entry(emf_render_fuzz CORPUS tests/Knihovny/QelPDF/fixtures/emf-corpus LIBS QelPdf platform_gdi)
morvak_fuzz_entry(emf_form_fuzz CORPUS tests/Knihovny/QelPDF/fixtures/emf-form-corpus LIBS QelPdf platform_gdi)
morvak_fuzz_entry(font_file_fuzz CORPUS tests/platform/gdi/fixtures/font-corpus LIBS platform_gdi)
morvak_fuzz_entry(print_job_fuzz CORPUS tests/printjob/fixtures/job-corpus LIBS printjob printjob_xml printjob_posta
  OPTIONS -max_len=65536 -len_control=0)
morvak_fuzz_entry(pdf_info_fuzz CORPUS tests/printjob/fixtures/pdf-info-corpus LIBS printjob printjob_xml)
morvak_fuzz_entry(ini_file_fuzz CORPUS tests/platform/ini/fixtures/ini-corpus LIBS platform_ini)
morvak_fuzz_entry(report_template_fuzz CORPUS tests/platform/report/fixtures/template-corpus LIBS platform_report)
morvak_fuzz_entry(pdf_truetype_fuzz CORPUS tests/Knihovny/QelPDF/fixtures/truetype-corpus LIBS QelPdf platform_gdi)
morvak_fuzz_entry(invoice_list_fuzz CORPUS tests/mailer/fixtures/list-corpus LIBS platform_dataset platform_files)
morvak_fuzz_entry(dib_fuzz CORPUS tests/platform/gdi/fixtures/dib-corpus LIBS platform_gdi)
morvak_fuzz_entry(jpeg_header_fuzz CORPUS tests/Knihovny/QelPDF/fixtures/jpeg-corpus LIBS platform_image)
